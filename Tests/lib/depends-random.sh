# The differential test of the scanned dependencies, sourced by
# Tests/projects/build-depends-random/test.sh and Tests/depends-random.
# depends_random DIR SEED STEPS runs STEPS random steps on a small project
# made in DIR: each edits the tree (bodies, includes added and removed,
# headers removed, put back with their old times, renamed and moved, a
# header moved in with an object's time, a header saved during the build,
# the list file, a generator's input, a header file(COPY) copies at
# configure time, a Fortran include when gfortran is there), then builds
# (make, make -j, a subfolder, prog/fast, an object goal, make clean, a
# make -j ended by SIGINT or by SIGKILL), then builds with make; each full
# build is compared with a clean build of the same tree: both fail, or the
# programs print the same and every object is the same.  Prints the seed
# and each step; returns 1, naming the step, on the first difference.
# Needs PLIMO_BIN, gcc and make.

# The project.  Sources compute a value from the headers they include, each
# header by a weight of its own, so that any stale object shows.
dr_headers="x y z w l t"
dr_write_project() {
  _s=$1
  mkdir -p "$_s/inc1" "$_s/inc2" "$_s/sub" "$_s/hdr" "$_s/stash"
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Random C)'
    echo 'option(WITH_F "a Fortran source" OFF)'
    echo 'set(b ${PLIMO_CURRENT_BINARY_DIR})'
    echo 'include_directories(${PLIMO_CURRENT_SOURCE_DIR} inc1 inc2 sub ${b}/gen ${b}/copied)'
    echo 'file(COPY hdr/c.h DESTINATION ${b}/copied)'
    echo 'set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE ${PLIMO_CURRENT_SOURCE_DIR}/launch.sh)'
    echo 'set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK ${PLIMO_CURRENT_SOURCE_DIR}/launch.sh)'
    echo 'add_custom_command(OUTPUT ${b}/gen/g.h'
    echo '  COMMAND ${PLIMO_COMMAND} -E copy ${PLIMO_CURRENT_SOURCE_DIR}/g.in ${b}/gen/g.h'
    echo '  DEPENDS g.in)'
    echo 'set(with_b ON)'
    echo 'set(extra)'
    echo 'if(with_b)'
    echo '  add_definitions(-DWITH_B)'
    echo '  set(extra b.c)'
    echo 'endif()'
    echo 'if(WITH_F)'
    echo '  enable_language(Fortran)'
    echo '  list(APPEND extra f.f90)'
    echo '  add_definitions(-DWITH_F)'
    echo 'endif()'
    echo 'add_subdirectory(sub)'
    echo 'add_executable(prog main.c a.c ${b}/gen/g.h ${extra})'
    echo 'target_link_libraries(prog lib)'
  } >"$_s/PlimoLists.txt"
  echo 'add_library(lib STATIC s.c)' >"$_s/sub/PlimoLists.txt"
  # The compiler and the linker write each output whole or not at all (a
  # killed build leaves no half object, which no scan could mend); a
  # pending edit is made before the first compile after the scan: a header
  # saved during the build.
  cat >"$_s/launch.sh" <<'EOF'
#!/bin/sh
dir=$(dirname "$0")
if [ -f "$dir/pending.sh" ] && mv "$dir/pending.sh" "$dir/running.sh" 2>/dev/null; then
  sh "$dir/running.sh"
  rm -f "$dir/running.sh"
fi
out= prev= n=$#
for a; do
  if [ "$prev" = -o ]; then
    out=$a
    a=$a.part
  fi
  set -- "$@" "$a"
  prev=$a
done
shift "$n"
[ -n "$out" ] || exec "$@"
"$@" || { rm -f "$out.part"; exit 1; }
exec mv -f "$out.part" "$out"
EOF
  chmod +x "$_s/launch.sh"
  for _h in $dr_headers; do
    dr_header "$_h" "$(dr_path_of "$_h")" 1
  done
  dr_header c "$_s/hdr/c.h" 1
  printf '#define V_g 1\n' >"$_s/g.in"
  for _f in main a b s; do
    dr_source "$_f"
  done
  printf "integer function ff()\ninclude 'fi.inc'\nend\n" >"$_s/f.f90"
  printf 'ff = 1\n' >"$_s/fi.inc"
}

# The first home of each header.
dr_path_of() {
  case $1 in
    x|y) echo "$S/inc1/$1.h" ;;
    z) echo "$S/inc2/$1.h" ;;
    w) echo "$S/$1.h" ;;
    l) echo "$S/$1.h" ;;
    t) echo "$S/sub/$1.h" ;;
  esac
}

# dr_header NAME FILE VALUE: a header with a guard and its value.
dr_header() {
  printf '#ifndef G_%s\n#define G_%s\n#define V_%s %s\n#endif\n' "$1" "$1" "$1" "$3" >"$2"
}

# The file of a source.
dr_source_file() {
  case $1 in
    s) echo "$S/sub/s.c" ;;
    *) echo "$S/$1.c" ;;
  esac
}

# dr_source NAME: a source adding the value of every header it reaches,
# each by its weight; main prints the sum of all.
dr_source() {
  _f=$(dr_source_file "$1")
  {
    [ "$1" = s ] || echo '#include <g.h>'
    echo '#include <c.h>'
    echo "int f_$1(void) {"
    echo '  int v = 1;'
    _w=2
    for _h in $dr_headers c g; do
      printf '#ifdef V_%s\n  v += %s * V_%s;\n#endif\n' "$_h" "$_w" "$_h"
      _w=$((_w * 3))
    done
    echo '  return v;'
    echo '}'
    if [ "$1" = main ]; then
      echo '#include <stdio.h>'
      echo 'int f_a(void); int f_b(void); int f_s(void); int ff_(void);'
      echo 'int main(void) {'
      echo '  int v = f_main() + 5 * f_a() + 7 * f_s();'
      echo '#ifdef WITH_B'
      echo '  v += 11 * f_b();'
      echo '#endif'
      echo '#ifdef WITH_F'
      echo '  v += 13 * ff_();'
      echo '#endif'
      printf '%s\n' '  printf("%d\n", v);'
      echo '  return 0;'
      echo '}'
    fi
  } >"$_f"
  return 0
}

# The random numbers of the seed, one a line, read through descriptor 3.
dr_random_numbers() {
  awk -v seed="$1" 'BEGIN { srand(seed); for (i = 0; i < 20000; i++) print int(rand() * 1000000) }' >"$2"
}
# dr_pick N: a number below N into R.
dr_pick() {
  read -r _r <&3 || _r=0
  R=$((_r % $1))
}
# dr_choose WORD...: one of the words into R.
dr_choose() {
  dr_pick $#
  shift "$R"
  R=$1
}

# The headers that exist, and the files a header may be included from.
dr_present() {
  for _h in $dr_headers; do
    [ -n "$(dr_where "$_h")" ] && printf '%s ' "$_h"
  done
}
# dr_where NAME: the header's file, or nothing while it is stashed.
dr_where() {
  for _d in "$S" "$S/inc1" "$S/inc2" "$S/sub"; do
    [ -f "$_d/$1.h" ] && { echo "$_d/$1.h"; return; }
  done
}
dr_includers() {
  for _f in main a b s; do printf '%s ' "$(dr_source_file "$_f")"; done
  for _h in $(dr_present); do printf '%s ' "$(dr_where "$_h")"; done
}

# dr_include NAME FILE: an include of the header added to the file, inside
# the guard of a header (a cycle of headers then ends at once).
dr_include() {
  case $2 in
    *.h|*/moving) sed -i "3a #include \"$1.h\"" "$2" ;;
    *) sed -i "1i #include \"$1.h\"" "$2" ;;
  esac
}

# One edit; its name into EDIT.
dr_edit() {
  dr_pick 14
  case $R in
    0|1) dr_choose $(dr_present) c g
      EDIT="body of $R"
      dr_pick 90
      case $EDIT in
        *c) sed -i "s/^#define V_c .*/#define V_c $((R + 2))/" "$S/hdr/c.h"
            touch "$S/PlimoLists.txt" ;;
        *g) echo "#define V_g $((R + 2))" >"$S/g.in" ;;
        *) _f=$(dr_where "${EDIT#body of }")
           sed -i "s/^#define V_\(.\) .*/#define V_\1 $((R + 2))/" "$_f" ;;
      esac ;;
    2|3) dr_choose $(dr_includers); _f=$R
      dr_choose $dr_headers
      EDIT="include of $R.h added to ${_f#$S/}"
      dr_include "$R" "$_f" ;;
    4) dr_choose $(dr_includers); _f=$R
      EDIT="an include removed from ${_f#$S/}"
      _n=$(grep -c '^#include "' "$_f")
      if [ "$_n" -gt 0 ]; then
        dr_pick "$_n"
        _l=$(grep -n '^#include "' "$_f" | sed -n "$((R + 1))p" | cut -d: -f1)
        sed -i "${_l}d" "$_f"
      fi ;;
    5) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h removed"
      [ "$_h" != none ] && mv "$(dr_where "$_h")" "$S/stash/" ;;
    6) EDIT="a header put back with its old time"
      for _h in $dr_headers; do
        [ -f "$S/stash/$_h.h" ] && { EDIT="header $_h put back"; mv "$S/stash/$_h.h" "$(dr_path_of "$_h")"; break; }
      done ;;
    7) dr_choose $(dr_present) none; _h=$R
      dr_choose "$S" "$S/inc1" "$S/inc2" "$S/sub"; _d=$R
      EDIT="header $_h moved to ${_d#$S/}"
      [ "$_h" != none ] && mv "$(dr_where "$_h")" "$_d/$_h.h" 2>/dev/null ;;
    8) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h renamed"
      _new=
      for _n in x y z w l t; do
        [ -z "$(dr_where "$_n")" ] && [ ! -f "$S/stash/$_n.h" ] && { _new=$_n; break; }
      done
      if [ "$_h" != none ] && [ -n "$_new" ]; then
        _f=$(dr_where "$_h")
        sed "s/V_$_h/V_$_new/g; s/G_$_h/G_$_new/g" "$_f" >"${_f%/*}/$_new.h"
        rm "$_f"
        for _i in $(dr_includers); do
          grep -q "\"$_h.h\"" "$_i" && sed -i "s/\"$_h.h\"/\"$_new.h\"/" "$_i"
        done
        EDIT="header $_h renamed $_new"
      fi ;;
    9) dr_choose $(dr_present) none; _h=$R
      # Just after the newest object: a time older than an object that
      # includes the header would tell no build of the new text.
      EDIT="header $_h moved in with the time of the newest object"
      _t=$(find "$B" -path '*.dir/*.o' -exec stat -c %.9Y {} + | sort -n | tail -n 1)
      if [ "$_h" != none ] && [ -n "$_t" ]; then
        _f=$(dr_where "$_h")
        dr_pick 90
        sed "s/^#define V_$_h .*/#define V_$_h $((R + 2))/" "$_f" >"$S/stash/moving"
        dr_choose $dr_headers
        dr_include "$R" "$S/stash/moving"
        _ns=$(echo "$_t" | tr -d .)
        _ns=$((_ns + 1))
        touch -d "@${_ns%?????????}.${_ns#??????????}" "$S/stash/moving"
        mv "$S/stash/moving" "$_f"
      fi ;;
    10) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h saved during the build"
      if [ "$_h" != none ]; then
        dr_choose $dr_headers
        dr_pick 90
        printf 'f=%s\n[ -f "$f" ] && sed -i "3a #include \\"%s.h\\"" "$f" && sed -i "s/^#define V_\\(.\\) .*/#define V_\\1 %s/" "$f"\n' \
          "$(dr_where "$_h")" "$R" "$((R + 2))" >"$S/pending.sh"
      fi ;;
    11) EDIT="b.c added to or taken from the list"
      if grep -q '^set(with_b ON)$' "$S/PlimoLists.txt"; then
        sed -i 's/^set(with_b ON)$/set(with_b OFF)/' "$S/PlimoLists.txt"
      else
        sed -i 's/^set(with_b OFF)$/set(with_b ON)/' "$S/PlimoLists.txt"
      fi ;;
    12) EDIT="the Fortran include changed or removed"
      dr_pick 3
      case $R in
        0) rm -f "$S/fi.inc" ;;
        *) printf 'ff = %s\n' "$R" >"$S/fi.inc" ;;
      esac ;;
    13) EDIT="nothing" ;;
  esac
}

# The build the step runs; its name into ACTION, make's status into RC.
dr_action() {
  dr_choose make make-j sub fast object clean interrupted killed
  ACTION=$R
  case $ACTION in
    make) dr_make "$B" ;;
    make-j) dr_make "$B" -j4 ;;
    sub) dr_make "$B/sub" ;;
    fast) dr_make "$B" prog/fast ;;
    object) dr_choose main.o a.o; dr_make "$B" "$R" ;;
    clean) dr_make "$B" clean ;;
    interrupted|killed)
      dr_pick 600
      (cd "$B" && exec setsid make -j4 >"$W/action.log" 2>&1) &
      _pid=$!
      sleep "0.$(printf '%03d' "$R")"
      if [ "$ACTION" = killed ]; then
        kill -KILL -- "-$_pid" 2>/dev/null
      else
        kill -INT -- "-$_pid" 2>/dev/null
      fi
      wait "$_pid"
      # What the group started ends before anything reads the tree.
      while kill -0 -- "-$_pid" 2>/dev/null; do sleep 0.02; done
      RC=1 ;;
  esac
}

# dr_make DIR [ARG...]: make in DIR, its output in action.log, its status
# in RC.
dr_make() {
  _d=$1
  shift
  (cd "$_d" && timeout 300 make "$@") >"$W/action.log" 2>&1
  RC=$?
}

# A clean build of the tree: its status into REF_RC.
dr_reference() {
  rm -rf "$W/ref"
  mkdir "$W/ref"
  (cd "$W/ref" && "$PLIMO_BIN/plimo" $DR_OPTIONS "$S" >configure.log 2>&1 &&
    timeout 300 make >make.log 2>&1)
  REF_RC=$?
}

# dr_compare WHAT RC: the incremental tree agrees with the clean one.
dr_compare() {
  if [ "$REF_RC" != 0 ]; then
    [ "$2" != 0 ] && return 0
    dr_differ "$1: the clean build fails, the incremental one passes"
    return 1
  fi
  [ "$2" = 0 ] || { dr_differ "$1: the incremental build fails: $(tail -n 5 "$W/action.log")"; return 1; }
  _want=$("$W/ref/prog")
  _got=$("$B/prog")
  [ "$_want" = "$_got" ] || { dr_differ "$1: prog prints $_got, the clean build's $_want"; return 1; }
  for _o in $(cd "$W/ref" && find . -path '*.dir/*.o'); do
    cmp -s "$W/ref/$_o" "$B/$_o" || { dr_differ "$1: $_o differs from the clean build's"; return 1; }
  done
  return 0
}

dr_differ() {
  echo "seed $SEED step $STEP ($EDIT; $ACTION): $1"
}

# depends_random DIR SEED STEPS
depends_random() {
  W=$1 SEED=$2
  S=$W/src B=$W/build
  DR_OPTIONS=
  command -v gfortran >/dev/null 2>&1 && DR_OPTIONS=-DWITH_F=ON
  rm -rf "$W"
  mkdir -p "$W" "$B"
  dr_write_project "$S"
  dr_random_numbers "$SEED" "$W/random"
  exec 3<"$W/random"
  echo "seed $SEED"
  (cd "$B" && "$PLIMO_BIN/plimo" $DR_OPTIONS "$S" >configure.log 2>&1 && make >make.log 2>&1) ||
    { echo "seed $SEED: the first build fails: $(tail -n 5 "$B/make.log")"; return 1; }
  STEP=0
  while [ "$STEP" -lt "$3" ]; do
    STEP=$((STEP + 1))
    dr_edit
    _pending=
    [ -f "$S/pending.sh" ] && _pending=1
    dr_action
    echo "  step $STEP: $EDIT; $ACTION"
    # A pending edit the action did not reach is made now.
    if [ -f "$S/pending.sh" ]; then
      sh "$S/pending.sh"
      rm -f "$S/pending.sh"
    fi
    dr_reference
    # A full build that ran to its end, with no edit pending, is compared
    # as it stands.
    if [ -z "$_pending" ] && { [ "$ACTION" = make ] || [ "$ACTION" = make-j ]; }; then
      dr_compare "$ACTION" "$RC" || return 1
    fi
    dr_make "$B"
    dr_compare "make after it" "$RC" || return 1
    if [ "$RC" = 0 ]; then
      dr_make "$B"
      grep -q 'Building\|Linking' "$W/action.log" &&
        { dr_differ "a make after a make builds again: $(grep 'Building\|Linking' "$W/action.log")"; return 1; }
    fi
  done
  exec 3<&-
  return 0
}
