# No scan and no build without a cause: after each change below and the
# make that follows it, one more make neither scans, builds nor links.  A
# header written where a quoted include was looked for in vain; a folder
# added to the include path; a header edit with the include path changed
# in the same step, as a pull brings; on a file system of whole seconds, a
# generated header and its object made in one second, and a header written
# where an include was looked for in vain in the second of that scan; a
# header generated again after its includer's scan.
. "$SRC/../../lib/depends.sh"

# noop_case CHANGE
noop_case() {
  S=$PWD/src
  mkdir -p "$S/inc" "$S/inc2"
  cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Noop C)
include_directories(inc)
EOF
  # The generated header only where it is the case: elsewhere the scan
  # may run in the clock's tick of its generation, which the case shows
  # for sure.
  if [ "$1" = generated-second ]; then
    cat >>"$S/PlimoLists.txt" <<'EOF'
set(b ${PLIMO_CURRENT_BINARY_DIR})
include_directories(${b}/gen)
add_custom_command(OUTPUT ${b}/gen/g.h
  COMMAND ${PLIMO_COMMAND} -E copy ${PLIMO_CURRENT_SOURCE_DIR}/g.in ${b}/gen/g.h
  DEPENDS g.in)
add_executable(prog main.c ${b}/gen/g.h)
EOF
    echo '#define G 10' >"$S/g.in"
  else
    echo 'add_executable(prog main.c)' >>"$S/PlimoLists.txt"
    echo '#define G 10' >"$S/inc/g.h"
  fi
  cat >"$S/main.c" <<'EOF'
#include "v.h"
#include "g.h"
#if __has_include("opt.h")
#include "opt.h"
#endif
#ifndef OPT
#define OPT 0
#endif
#include <stdio.h>
int main(void) { printf("%d\n", V + G + OPT); return 0; }
EOF
  echo '#define V 1' >"$S/inc/v.h"
  project_configure_dir "$S" "$CASE/build"
  if [ "$1" = generated-second ]; then
    # The header generated and its object compiled in the second the
    # build starts in; a busy machine may take three tries.
    for try in 1 2 3 4; do
      [ "$try" = 4 ] && fail "the header and the object are of different seconds"
      next_second
      seconds_make
      [ "$(stat -c %Y gen/g.h)" = "$(stat -c %Y PlimoFiles/prog.dir/main.c.o)" ] && break
      rm -rf gen PlimoFiles/prog.dir/main.c.o
    done
    expect "first build" 11
    LD_PRELOAD=$SHIM project_noop "the first build"
    return
  fi
  if [ "$1" = appeared-second ]; then
    # The header written in the second of the scan that looked for it: the
    # folder's time is the scan's.  (The program may be of that second too,
    # and make links it again only for an object of a later one.)
    seconds_make
    expect "first build" 11
    echo '#define OPT 100' >"$S/inc/opt.h"
    sec=$(sed -n 's/^#scanned \([0-9]*\)\..*/\1/p' PlimoFiles/prog.dir/depend.internal)
    [ -n "$sec" ] || fail "no scan time"
    touch -d "@$sec.5" "$S/inc"
    seconds_make
    grep -q "^PlimoFiles/prog.dir/main.c.o: .*/inc/opt.h " PlimoFiles/prog.dir/depend.make &&
      grep -q "Building C object PlimoFiles/prog.dir/main.c.o" make.log ||
      fail "the header of the scan's second: $(cat make.log PlimoFiles/prog.dir/depend.make)"
    LD_PRELOAD=$SHIM project_noop "after the change"
    return
  fi
  project_make
  expect "first build" 11
  project_noop "the first build"
  tick
  case $1 in
    appeared) echo '#define OPT 100' >"$S/inc/opt.h"; value=111 ;;
    folder-added)
      sed -i 's|^include_directories(inc)$|include_directories(inc inc2)|' "$S/PlimoLists.txt"
      value=11 ;;
    edit-folder-added)
      sed -i 's|^include_directories(inc)$|include_directories(inc inc2)|' "$S/PlimoLists.txt"
      echo '#define V 2' >"$S/inc/v.h"; value=12 ;;
    edit-folders-swapped)
      sed -i 's|^include_directories(inc)$|include_directories(inc2 inc)|' "$S/PlimoLists.txt"
      echo '#define V 2' >"$S/inc/v.h"; value=12 ;;
  esac
  project_make
  expect "after the change" "$value"
  project_noop "after the change"
}

cases="appeared folder-added edit-folder-added edit-folders-swapped"
if seconds_shim_build; then
  cases="$cases generated-second appeared-second"
else
  echo "(the case of whole seconds is left out: $SHIM_WHY)"
fi
run_cases noop_case $cases

# A header generated again after the scan of its includer, in the build
# folder on the include path where the program is then linked: the next
# make scans again and builds nothing, though that folder changed after
# the object (for <stdio.h>, never found there).
late_case() {
  S=$PWD/src
  mkdir -p "$S"
  cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Late C)
set(b ${PLIMO_CURRENT_BINARY_DIR})
include_directories(${b})
add_custom_command(OUTPUT ${b}/late.h
  COMMAND ${PLIMO_COMMAND} -E copy ${PLIMO_CURRENT_SOURCE_DIR}/late.in ${b}/late.h
  DEPENDS late.in)
set_source_files_properties(main.c PROPERTIES OBJECT_DEPENDS ${b}/late.h)
add_executable(prog main.c)
EOF
  printf '#include "late.h"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", L); return 0; }\n' \
    >"$S/main.c"
  echo '#define L 5' >"$S/late.in"
  project_configure_dir "$S" "$CASE/build"
  project_make
  expect "first build" 5
  # Generated again after the scan, as by a second target's rule for it.
  t=$(stat -c %.9Y PlimoFiles/prog.dir/main.c.o)
  touch -d "@$(awk -v t="$t" 'BEGIN { printf "%.6f", t - 0.001 }')" late.h
  project_make
  ! grep -q 'Building \|^Linking ' make.log ||
    fail "the make after the header came builds: $(grep 'Building \|^Linking ' make.log | tr '\n' '|')"
  project_noop "the make after the header came"
}
run_cases late_case generated-late
exit 0
