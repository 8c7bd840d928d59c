# The include cache against a header given an older text that includes a
# new header: moved in from a stash (also with the time, or of the size,
# of the header it replaces, or both), copied with its time, or a symbolic
# link to an older file.  Once the includer changed (or after make clean,
# or with a folder added to the include path, which has every list scanned
# while the objects are there) the program shows the new text, and a
# change of the header the new text includes builds again, as it would
# with the compiler's own lists.  So too when make builds the includer
# for another cause, the sources left alone: a definition added (also
# under a goal that skips the scan, "prog/fast", before the next make),
# the flags changed, the object removed; and when the lists are cleared with
# the objects there ("make depend"), for a text of the replaced header's
# time and size, which the cache knows by the file it was read from; and
# when the cache says a header includes less than it does, every list
# scanned for a compile reads the header.
. "$SRC/../../lib/depends.sh"

# cache_case WAY-THEN: the header put in place one way, then the includer
# touched or edited, the tree cleaned, a folder, a definition (then the
# fast goal) or a flag added, the object removed, or the lists cleared.
cache_case() {
  S=$PWD/src
  mkdir -p "$S/inc" "$S/stash"
  cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Cache C)
include_directories(inc)
add_executable(prog main.c)
EOF
  printf '#include "v.h"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", V); return 0; }\n' \
    >"$S/main.c"
  # The older text, written an hour before; the header it replaces of its
  # size where the case says so.
  printf '#include "w.h"\n#define V W\n' >"$S/stash/v.h"
  touch -d '1 hour ago' "$S/stash/v.h"
  case $1 in
    padded-*|same-*) printf '%-26s\n' '#define V 1' >"$S/inc/v.h" ;;
    *) echo '#define V 1' >"$S/inc/v.h" ;;
  esac
  project_configure_dir "$S" "$CASE/build"
  project_make
  expect "first build" 1
  echo '#define W 2' >"$S/inc/w.h"
  case $1 in
    lied-*) # The new text read, then its record in the cache says it
      # includes nothing, its file the same.
      cp "$S/stash/v.h" "$S/inc/v.h"
      tick
      project_make
      awk -v h="$S/inc/v.h" 'skip && $0 != "" { next }
        { skip = 0; print } $0 == h { getline; print; skip = 1 }' \
        PlimoFiles/prog.dir/C.includecache >cache.txt
      cp cache.txt PlimoFiles/prog.dir/C.includecache
      grep -q '^w\.h$' PlimoFiles/prog.dir/C.includecache && fail "the record kept" ;;
    mv-*|padded-*) mv "$S/stash/v.h" "$S/inc/v.h" ;;
    retimed-*|same-*) touch -r "$S/inc/v.h" "$S/stash/v.h"
      mv "$S/stash/v.h" "$S/inc/v.h" ;;
    cp-*) cp -p "$S/stash/v.h" "$S/inc/v.h" ;;
    link-*) ln -sf "$S/stash/v.h" "$S/inc/v.h" ;;
  esac
  tick
  case $1 in
    *-touch) touch "$S/main.c"; project_make ;;
    *-edit) echo '/* edited */' >>"$S/main.c"; project_make ;;
    *-clean) project_make clean; project_make ;;
    *-folder) mkdir "$S/inc2"
      sed -i 's/^include_directories(inc)$/include_directories(inc inc2)/' "$S/PlimoLists.txt"
      project_make ;;
    *-define) echo 'add_definitions(-DSOME_FLAG)' >>"$S/PlimoLists.txt"
      project_make ;;
    *-fast) echo 'add_definitions(-DSOME_FLAG)' >>"$S/PlimoLists.txt"
      "$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
      project_make prog/fast
      grep -q 'Building C object' make.log || fail "prog/fast built nothing"
      project_make ;;
    *-flags) echo 'set_target_properties(prog PROPERTIES COMPILE_FLAGS -DSOME_FLAG)' \
        >>"$S/PlimoLists.txt"
      project_make ;;
    *-removed) rm PlimoFiles/prog.dir/main.c.o; project_make ;;
    *-depend) project_make depend; project_make ;;
  esac
  expect "the older text" 2
  project_noop "the older text"
  tick
  echo '#define W 3' >"$S/inc/w.h"
  project_make
  expect "the header it includes changed" 3
  project_noop "the header it includes changed"
}

run_cases cache_case mv-touch cp-edit link-touch mv-edit cp-clean mv-clean link-clean \
  retimed-folder padded-folder same-touch same-folder mv-define cp-define mv-flags \
  mv-removed mv-fast same-depend lied-folder
exit 0
