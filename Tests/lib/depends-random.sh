# The differential test of the scanned dependencies, sourced by
# Tests/projects/build-depends-random/test.sh and Tests/depends-random.
# depends_random DIR SEED STEPS runs STEPS random steps on a small project
# made in DIR: each edits the tree (bodies, includes added and removed,
# headers removed, put back with their old times, renamed and moved, a
# header moved in with an object's time, one given an older text by mv,
# cp -p or a symbolic link, the sources then touched or every object built
# again for another cause, one dated a little ahead, a header saved during
# the build, a header in angle brackets in an include subfolder that goes
# and comes back, the include folders added, removed and reordered over a
# header found in two of them, a definition and a configured header that
# switch an include, the list file, a generator's input, a header
# file(COPY) copies at configure time, a Fortran include when gfortran is
# there; headers and a subfolder whose names hold a blank and letters
# beyond ASCII), then builds (make, make -j, in the subfolder, its fast
# goal through make -C, prog/fast, an object goal, make clean, make clean
# and another edit, a make -j ended by SIGINT or by SIGKILL, two ended by
# SIGINT), then builds with make; each full build is compared with a clean
# build of the same tree: both fail, or the programs print the same and
# every object is the same.  A make after a passing one neither scans,
# builds nor links.  A header removed is often put back next, at its place
# with its old time, and one put back often changed.  Prints the seed and
# each step; returns 1, naming the step, on the first difference.  Needs
# PLIMO_BIN, gcc, make and Tests/lib/depends.sh sourced first.

# The project.  Sources compute a value from the headers they include, each
# header by a weight of its own, so that any stale object shows; at first
# each header is included somewhere.  A header is named by one letter; n
# and u live in files whose names hold a blank and letters beyond ASCII, q
# is included in angle brackets from a subfolder of an include folder, o
# is in inc2 and in inc3 (the include folders' order tells which is found)
# and stays there.
dr_headers="x y z w l t n u"
dr_sub='sub ü'
dr_write_project() {
  _s=$1
  mkdir -p "$_s/inc1/ang" "$_s/inc2" "$_s/inc3" "$_s/$dr_sub" "$_s/hdr" "$_s/stash" "$_s/older"
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Random C)'
    echo 'option(WITH_F "a Fortran source" OFF)'
    echo 'set(b ${PLIMO_CURRENT_BINARY_DIR})'
    echo 'set(dirs inc1 inc2)'
    echo "include_directories(\${PLIMO_CURRENT_SOURCE_DIR} \${dirs} \"$dr_sub\" \${b}/gen \${b}/copied)"
    echo 'file(COPY hdr/c.h DESTINATION ${b}/copied)'
    echo 'set(SW_CF OFF)'
    echo 'configure_file(sw.h.in ${b}/gen/sw.h)'
    echo 'set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE ${PLIMO_CURRENT_SOURCE_DIR}/launch.sh)'
    echo 'set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK ${PLIMO_CURRENT_SOURCE_DIR}/launch.sh)'
    echo 'add_custom_command(OUTPUT ${b}/gen/g.h'
    echo '  COMMAND ${PLIMO_COMMAND} -E copy ${PLIMO_CURRENT_SOURCE_DIR}/g.in ${b}/gen/g.h'
    echo '  DEPENDS g.in)'
    echo 'set(with_b ON)'
    echo 'set(with_sw OFF)'
    echo 'set(extra)'
    echo 'if(with_b)'
    echo '  add_definitions(-DWITH_B)'
    echo '  set(extra b.c)'
    echo 'endif()'
    echo 'if(with_sw)'
    echo '  add_definitions(-DWITH_SW)'
    echo 'endif()'
    echo 'if(WITH_F)'
    echo '  enable_language(Fortran)'
    echo '  list(APPEND extra f.f90)'
    echo '  add_definitions(-DWITH_F)'
    echo 'endif()'
    echo "add_subdirectory(\"$dr_sub\")"
    echo 'add_executable(prog main.c a.c ${b}/gen/g.h ${extra})'
    echo 'target_link_libraries(prog lib)'
  } >"$_s/PlimoLists.txt"
  echo 'add_library(lib STATIC s.c)' >"$_s/$dr_sub/PlimoLists.txt"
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
  dr_include y "$(dr_path_of x)"
  dr_header q "$_s/inc1/ang/q.h" 1
  dr_header o "$_s/inc2/o.h" 1
  dr_header o "$_s/inc3/o.h" 3
  printf '#define V_g 1\n' >"$_s/g.in"
  echo '#plimodefine SW_CF' >"$_s/sw.h.in"
  for _f in main a b s; do
    dr_source "$_f"
  done
  printf "integer function ff()\ninclude 'fi.inc'\nend\n" >"$_s/f.f90"
  printf 'ff = 1\n' >"$_s/fi.inc"
}

# The file name of a header.
dr_file() {
  case $1 in
    n) echo 'a b.h' ;;
    u) echo 'ünï.h' ;;
    *) echo "$1.h" ;;
  esac
}

# The first home of each header.
dr_path_of() {
  case $1 in
    x|y) echo "$S/inc1/$(dr_file "$1")" ;;
    z|n) echo "$S/inc2/$(dr_file "$1")" ;;
    w|l|u) echo "$S/$(dr_file "$1")" ;;
    t) echo "$S/$dr_sub/$(dr_file "$1")" ;;
  esac
}

# dr_header NAME FILE VALUE: a header with a guard and its value.
dr_header() {
  printf '#ifndef G_%s\n#define G_%s\n#define V_%s %s\n#endif\n' "$1" "$1" "$1" "$3" >"$2"
}

# The file of a source.
dr_source_file() {
  case $1 in
    s) echo "$S/$dr_sub/s.c" ;;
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
    case $1 in
      main) printf '#include "x.h"\n#include "a b.h"\n#ifdef WITH_SW\n#include "y.h"\n#endif\n' ;;
      a) printf '#include <ang/q.h>\n#include "o.h"\n#include "z.h"\n#include "ünï.h"\n' ;;
      b) printf '#include "w.h"\n#include "l.h"\n' ;;
      s) printf '#include "t.h"\n#include <sw.h>\n#ifdef SW_CF\n#include "z.h"\n#else\n#include "o.h"\n#endif\n' ;;
    esac
    echo "int f_$1(void) {"
    echo '  int v = 1;'
    _w=2
    for _h in $dr_headers c g q o; do
      printf '#ifdef V_%s\n  v += %s * V_%s;\n#endif\n' "$_h" "$_w" "$_h"
      _w=$((_w * 2))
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
  case $1 in
    q) [ -f "$S/inc1/ang/q.h" ] && echo "$S/inc1/ang/q.h"
      return ;;
    o) for _d in $(sed -n 's/^set(dirs \(.*\))$/\1/p' "$S/PlimoLists.txt"); do
        [ -f "$S/$_d/o.h" ] && { echo "$S/$_d/o.h"; return; }
      done
      return ;;
  esac
  _n=$(dr_file "$1")
  for _d in "$S" "$S/inc1" "$S/inc2" "$S/inc3" "$S/$dr_sub"; do
    [ -f "$_d/$_n" ] && { echo "$_d/$_n"; return; }
  done
}
# The sources and present headers, by name; dr_includer_file NAME.
dr_includers() {
  echo "main a b s $(dr_present)"
}
dr_includer_file() {
  case $1 in
    main|a|b|s) dr_source_file "$1" ;;
    *) dr_where "$1" ;;
  esac
}

# The present headers some source or header includes.
dr_included() {
  for _h in $(dr_present); do
    for _i in $(dr_includers); do
      if grep -qF "\"$(dr_file "$_h")\"" "$(dr_includer_file "$_i")"; then
        printf '%s ' "$_h"
        break
      fi
    done
  done
}

# dr_include NAME FILE: an include of the header added to the file, inside
# the guard of a header (a cycle of headers then ends at once).
dr_include() {
  case $2 in
    *.h|*/moving) sed -i "3a #include \"$(dr_file "$1")\"" "$2" ;;
    *) sed -i "1i #include \"$(dr_file "$1")\"" "$2" ;;
  esac
}

# dr_body NAME: a new value for the header, the generator's input g or
# the copied header c.
dr_body() {
  EDIT="body of $1"
  dr_pick 90
  case $1 in
    c) sed -i "s/^#define V_c .*/#define V_c $((R + 2))/" "$S/hdr/c.h"
       touch "$S/PlimoLists.txt" ;;
    g) echo "#define V_g $((R + 2))" >"$S/g.in" ;;
    *) _f=$(dr_where "$1")
       [ -n "$_f" ] && sed -i "s/^#define V_\(.\) .*/#define V_\1 $((R + 2))/" "$_f" ;;
  esac
}

# dr_remove FILE: the header into the stash, its folder noted.
dr_remove() {
  mv "$1" "$S/stash/"
  dirname "$1" >"$S/stash/${1##*/}.from"
}

# A header put back from the stash at its place, with its old time; its
# name into DR_BACK.  Returns 1 when none is stashed.
dr_put_back() {
  if [ -d "$S/stash/ang" ]; then
    mv "$S/stash/ang" "$S/inc1/ang"
    EDIT="header q put back with its folder"; DR_BACK=q
    return 0
  fi
  if [ -f "$S/stash/ang-q.h" ]; then
    mv "$S/stash/ang-q.h" "$S/inc1/ang/q.h"
    EDIT="header q put back"; DR_BACK=q
    return 0
  fi
  for _h in $dr_headers; do
    _n=$(dr_file "$_h")
    if [ -f "$S/stash/$_n.from" ]; then
      mv "$S/stash/$_n" "$(cat "$S/stash/$_n.from")/"
      rm "$S/stash/$_n.from"
      EDIT="header $_h put back"; DR_BACK=$_h
      return 0
    fi
  done
  return 1
}

# dr_folders: the include folders of the list file changed, each order
# finding an o.h.
dr_folders() {
  dr_choose "inc1 inc2" "inc2 inc1" "inc1 inc3" "inc3 inc1 inc2" "inc1 inc2 inc3"
  sed -i "s/^set(dirs .*)\$/set(dirs $R)/" "$S/PlimoLists.txt"
  EDIT="${EDIT:+$EDIT, }include folders $R"
}

# dr_toggle VAR: the list file's set(VAR ON) turned OFF, or back.
dr_toggle() {
  if grep -q "^set($1 ON)\$" "$S/PlimoLists.txt"; then
    sed -i "s/^set($1 ON)\$/set($1 OFF)/" "$S/PlimoLists.txt"
  else
    sed -i "s/^set($1 OFF)\$/set($1 ON)/" "$S/PlimoLists.txt"
  fi
}

# One edit; its name into EDIT.
dr_edit() {
  EDIT=
  # A header put back (or newly included by an older text) is often
  # changed next, and one removed often put back.
  dr_pick 3
  if [ "$R" = 0 ] && [ -n "$DR_BACK" ] && [ -n "$(dr_where "$DR_BACK")" ]; then
    dr_body "$DR_BACK"
    DR_BACK=
    return
  fi
  if [ "$R" = 1 ] && dr_put_back; then
    return
  fi
  # The kinds of edit, each as often as its name is listed.
  dr_choose body body include include unincluded removed removed put-back \
    moved renamed moved-in saved with-b fortran older older older-built \
    angle angle folders switch configured ahead pull nothing
  case $R in
    body) dr_choose $(dr_present) c g o $( [ -n "$(dr_where q)" ] && echo q)
      dr_body "$R" ;;
    include) dr_choose $(dr_includers); _f=$(dr_includer_file "$R"); _i=$R
      dr_choose $dr_headers o
      EDIT="include of $R added to $_i"
      dr_include "$R" "$_f" ;;
    unincluded) dr_choose $(dr_includers); _f=$(dr_includer_file "$R")
      EDIT="an include removed from $R"
      _n=$(grep -c '^#include "' "$_f")
      if [ "$_n" -gt 0 ]; then
        dr_pick "$_n"
        _l=$(grep -n '^#include "' "$_f" | sed -n "$((R + 1))p" | cut -d: -f1)
        sed -i "${_l}d" "$_f"
      fi ;;
    removed) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h removed"
      [ "$_h" != none ] && dr_remove "$(dr_where "$_h")" ;;
    put-back) EDIT="a header put back with its old time"
      dr_put_back ;;
    moved) dr_choose $(dr_present) none; _h=$R
      dr_choose "$S" "$S/inc1" "$S/inc2" "$S/inc3" "$S/$dr_sub"; _d=$R
      EDIT="header $_h moved to ${_d#$S/}"
      [ "$_h" != none ] && mv "$(dr_where "$_h")" "$_d/$(dr_file "$_h")" 2>/dev/null ;;
    renamed) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h renamed"
      _new=
      for _n in x y z w l t; do
        [ -z "$(dr_where "$_n")" ] && [ ! -e "$S/stash/$_n.h" ] && { _new=$_n; break; }
      done
      if [ "$_h" != none ] && [ -n "$_new" ]; then
        _f=$(dr_where "$_h")
        sed "s/V_$_h/V_$_new/g; s/G_$_h/G_$_new/g" "$_f" >"${_f%/*}/$_new.h"
        rm "$_f"
        _old=$(dr_file "$_h")
        for _i in $(dr_includers); do
          _i=$(dr_includer_file "$_i")
          grep -qF "\"$_old\"" "$_i" && sed -i "s/\"$_old\"/\"$_new.h\"/" "$_i"
        done
        EDIT="header $_h renamed $_new"
      fi ;;
    moved-in) dr_choose $(dr_present) none; _h=$R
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
    saved) dr_choose $(dr_present) none; _h=$R
      EDIT="header $_h saved during the build"
      if [ "$_h" != none ]; then
        dr_choose $dr_headers
        _n=$(dr_file "$R")
        dr_pick 90
        printf 'f='"'"'%s'"'"'\n[ -f "$f" ] && sed -i "3a #include \\"%s\\"" "$f" && sed -i "s/^#define V_\\(.\\) .*/#define V_\\1 %s/" "$f"\n' \
          "$(dr_where "$_h")" "$_n" "$((R + 2))" >"$S/pending.sh"
      fi ;;
    with-b) EDIT="b.c added to or taken from the list"
      dr_toggle with_b ;;
    fortran) EDIT="the Fortran include changed or removed"
      dr_pick 3
      case $R in
        0) rm -f "$S/fi.inc" ;;
        *) printf 'ff = %s\n' "$R" >"$S/fi.inc" ;;
      esac ;;
    older) dr_older
      # Make cannot tell an older text from its time alone: the sources
      # are touched.
      [ -n "$DR_OLDER_DONE" ] &&
        for _i in main a b s; do touch "$(dr_source_file "$_i")"; done ;;
    older-built) dr_older
      # The sources left alone, make builds every object for another
      # cause: the definition that every folder has turned, or the
      # objects gone.  A goal that skips the scan then builds them from
      # a text no list has seen, as the README says.
      if [ -n "$DR_OLDER_DONE" ]; then
        dr_choose definition removed
        case $R in
          definition) dr_toggle with_sw
            EDIT="$EDIT, then the definition that switches an include turned" ;;
          removed) find "$B" -path '*.dir/*.o' -exec rm -f {} +
            EDIT="$EDIT, then the objects removed"
            DR_SCANNED=1 ;;
        esac
      fi ;;
    angle) if [ -n "$(dr_where q)" ]; then
        dr_pick 2
        if [ "$R" = 0 ]; then
          mv "$S/inc1/ang/q.h" "$S/stash/ang-q.h"
          EDIT="header q removed"
        else
          mv "$S/inc1/ang" "$S/stash/ang"
          EDIT="header q removed with its folder"
        fi
      else
        dr_put_back
      fi ;;
    folders) dr_folders ;;
    switch) EDIT="the definition that switches an include turned"
      dr_toggle with_sw ;;
    configured) EDIT="the configured header that switches an include turned"
      dr_toggle SW_CF ;;
    ahead) dr_choose $(dr_present) o none; _h=$R
      EDIT="header $_h dated 2 s ahead"
      if [ "$_h" != none ]; then
        dr_body "$_h"
        EDIT="header $_h dated 2 s ahead"
        DR_FUTURE=$(($(date +%s) + 3))
        touch -d "@$(($(date +%s) + 2)).$(date +%N)" "$(dr_where "$_h")"
      fi ;;
    pull) dr_choose $(dr_present) o none; _h=$R
      EDIT="a pull"
      [ "$_h" != none ] && { dr_body "$_h"; EDIT="a pull: $EDIT"; }
      dr_folders ;;
    nothing) EDIT="nothing" ;;
  esac
}

# dr_older: a header some file includes given a text written an hour
# ago, with a new include, by mv, cp -p or a symbolic link; DR_OLDER_DONE
# set when there was one.
dr_older() {
  dr_choose $(dr_included) none; _h=$R
  EDIT="header $_h given an older text"
  DR_OLDER_DONE=
  [ "$_h" != none ] || return 0
  _f=$(dr_where "$_h")
  DR_OLDER=$((DR_OLDER + 1))
  _o=$S/older/$DR_OLDER.h
  dr_pick 90
  sed "s/^#define V_$_h .*/#define V_$_h $((R + 2))/" "$_f" >"$_o"
  dr_choose $dr_headers
  dr_include "$R" "$_o"
  # The header it now includes is often changed next.
  DR_BACK=$R
  touch -d '1 hour ago' "$_o"
  dr_choose mv cp link
  case $R in
    mv) mv "$_o" "$_f" ;;
    cp) rm -f "$_f"; cp -p "$_o" "$_f" ;;
    link) ln -sf "$_o" "$_f" ;;
  esac
  EDIT="$EDIT by $R"
  DR_OLDER_DONE=1
}

# dr_interrupt SIGNAL: a make -j ended by the signal at a random moment.
dr_interrupt() {
  dr_pick 600
  (cd "$B" && exec setsid make -j4 >"$W/action.log" 2>&1) &
  _pid=$!
  sleep "0.$(printf '%03d' "$R")"
  kill -"$1" -- "-$_pid" 2>/dev/null
  wait "$_pid"
  # What the group started ends before anything reads the tree.
  while kill -0 -- "-$_pid" 2>/dev/null; do sleep 0.02; done
  RC=1
}

# The build the step runs; its name into ACTION, make's status into RC.
# One that runs the depend step where DR_SCANNED says so.
dr_action() {
  if [ -n "$DR_SCANNED" ]; then
    dr_choose make make-j sub clean clean-edit interrupted killed \
      interrupted-twice
    DR_SCANNED=
  else
    dr_choose make make-j sub sub-fast fast object clean clean-edit \
      interrupted killed interrupted-twice
  fi
  ACTION=$R
  case $ACTION in
    make) dr_make "$B" ;;
    make-j) dr_make "$B" -j4 ;;
    sub) dr_make "$B/$dr_sub" ;;
    sub-fast) dr_make "$B" -C "$B/$dr_sub" lib/fast ;;
    fast) dr_make "$B" prog/fast ;;
    object) dr_choose main.o a.o; dr_make "$B" "$R" ;;
    clean) dr_make "$B" clean ;;
    clean-edit)
      dr_make "$B" clean
      _first=$EDIT
      dr_edit
      EDIT="$_first; after make clean, $EDIT" ;;
    interrupted) dr_interrupt INT ;;
    killed) dr_interrupt KILL ;;
    interrupted-twice) dr_interrupt INT; dr_interrupt INT ;;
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
  _o=$(cd "$W/ref" && find . -path '*.dir/*.o' | while read -r _o; do
    cmp -s "$W/ref/$_o" "$B/$_o" || { echo "$_o"; break; }
  done)
  [ -z "$_o" ] || { dr_differ "$1: $_o differs from the clean build's"; return 1; }
  return 0
}

dr_differ() {
  echo "seed $SEED step $STEP ($EDIT; $ACTION): $1"
}

# depends_random DIR SEED STEPS
depends_random() {
  W=$1 SEED=$2
  S=$W/src B=$W/build
  DR_OPTIONS= DR_BACK= DR_FUTURE= DR_OLDER=0 DR_SCANNED=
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
    # A header dated ahead makes make build until its time has come.
    if [ -n "$DR_FUTURE" ]; then
      while [ "$(date +%s)" -lt "$DR_FUTURE" ]; do sleep 0.2; done
      DR_FUTURE=
      dr_make "$B"
      dr_compare "make once the time of a header has come" "$RC" || return 1
    fi
    if [ "$RC" = 0 ]; then
      _noop=$(cd "$B" && project_noop "one more make") ||
        { dr_differ "${_noop#FAIL: ${CASE:+$CASE: }}"; return 1; }
    fi
  done
  exec 3<&-
  return 0
}
