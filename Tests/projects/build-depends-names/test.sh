# Headers and folders whose names make reads in its own way come back as
# written: a change of the header builds again, one more make does
# nothing, and a broken source fails the build.
# - A header named like one of make's special targets in the top build
#   folder (an in-source build, or written there by configure_file).
# - Headers whose names hold a reference "$(X)", blanks, "#", "%", ";",
#   ":", "=", a backslash or letters beyond ASCII.
# - A header, or a Fortran include, whose name holds a tab, which make
#   cannot be given: depend.make leaves it out, and the step's own check
#   builds its includer again when it changes.
# - A subfolder named with a leading "#" or blank, holding a library: the
#   no-op scans nothing, and its fast goals, from the top or in the
#   subfolder, build once a header and its include are gone.
. "$SRC/../../lib/depends.sh"

specials=".IGNORE .PHONY .SUFFIXES .DEFAULT .PRECIOUS .SILENT .NOTPARALLEL
.ONESHELL .POSIX .EXPORT_ALL_VARIABLES .INTERMEDIATE .SECONDARY
.DELETE_ON_ERROR .LOW_RESOLUTION_TIME .SECONDEXPANSION .NOTINTERMEDIATE"

# main_c FILE HEADER: a main that prints V of the header.
main_c() {
  printf '#include "%s"\n#include <stdio.h>\nint main(void) { printf("%%d\\n", V); return 0; }\n' \
    "$2" >"$1"
}

# header_steps HEADER: the first build, a change of the header, and a
# broken source, in the build folder.
header_steps() {
  project_make
  expect "first build" 1
  project_noop "first build"
  tick
  echo '#define V 2' >"$1"
  project_make
  expect "the header changed" 2
  project_noop "the header changed"
  tick
  echo 'int broken(' >>"$S/main.c"
  make_fails "a broken source"
}

# A header with a special name in the top folder of an in-source build.
special_case() {
  S=$PWD/src
  mkdir "$S"
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(Special C)\nadd_executable(prog main.c)\n' \
    >"$S/PlimoLists.txt"
  main_c "$S/main.c" "$1"
  echo '#define V 1' >"$S/$1"
  cd "$S" && "$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
  header_steps "$S/$1"
}

# The same header written into the top build folder by configure_file.
configured_case() {
  S=$PWD/src
  mkdir "$S"
  cat >"$S/PlimoLists.txt" <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Configured C)
configure_file(ign.in ${PLIMO_BINARY_DIR}/.IGNORE)
include_directories(${PLIMO_BINARY_DIR})
add_executable(prog main.c)
EOF
  main_c "$S/main.c" .IGNORE
  echo '#define V 1' >"$S/ign.in"
  project_configure_dir "$S" "$CASE/build"
  header_steps "$S/ign.in"
}

# A header of an odd name beside its includer.
header_case() {
  case $1 in
    dollar) name='dol$(X).h' ;;
    blank) name='a b.h' ;;
    leading-blank) name=' lead.h' ;;
    hash) name='h#1.h' ;;
    percent) name='p%.h' ;;
    semicolon) name='s;t.h' ;;
    colon) name='c:d.h' ;;
    equals) name='e=f.h' ;;
    backslash) name='bs\x.h' ;;
    letters) name='ünï.h' ;;
    tab) name=$(printf 'a\tb.h') ;;
  esac
  S=$PWD/src
  mkdir "$S"
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(Names C)\nadd_executable(prog main.c)\n' \
    >"$S/PlimoLists.txt"
  main_c "$S/main.c" "$name"
  echo '#define V 1' >"$S/$name"
  project_configure_dir "$S" "$CASE/build"
  header_steps "$S/$name"
}

# A library in a subfolder of an odd name: the no-op, or fast goals.
sub_case() {
  case $1 in
    *-hash) sub='#sub' ;;
    *-blank) sub=' sub' ;;
  esac
  S=$PWD/src
  mkdir -p "$S/$sub"
  cat >"$S/PlimoLists.txt" <<EOF
plimo_minimum_required(VERSION 2.8)
project(Sub C)
add_subdirectory("$sub")
add_executable(prog main.c)
target_link_libraries(prog lib)
EOF
  echo 'add_library(lib STATIC l.c)' >"$S/$sub/PlimoLists.txt"
  printf '#include "l.h"\nint l(void) { return L; }\n' >"$S/$sub/l.c"
  echo '#define L 1' >"$S/$sub/l.h"
  printf '#include <stdio.h>\nint l(void);\nint main(void) { printf("%%d\\n", l()); return 0; }\n' \
    >"$S/main.c"
  project_configure_dir "$S" "$CASE/build"
  project_make
  expect "first build" 1
  case $1 in
    noop-*)
      project_noop "first build"
      tick
      echo '#define L 2' >"$S/$sub/l.h"
      project_make
      expect "the header changed" 2
      project_noop "the header changed"
      return ;;
  esac
  # The header and its include go; a fast goal builds the library alone,
  # from the top or in the subfolder.
  tick
  rm "$S/$sub/l.h"
  printf 'int l(void) { return 4; }\n' >"$S/$sub/l.c"
  case $1 in
    fast-top-*) project_make lib/fast ;;
    fast-in-*) project_make -C "$PWD/$sub" lib/fast ;;
  esac
  project_make
  expect "header and include removed, then lib/fast" 4
}

# A Fortran include whose name holds a tab.
fortran_case() {
  S=$PWD/src
  mkdir "$S"
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(Tab Fortran)\nadd_executable(prog main.f90)\n' \
    >"$S/PlimoLists.txt"
  inc=$(printf 'v\t1.inc')
  printf "program main\ninteger :: v\ninclude '%s'\nprint '(i0)', v\nend program\n" "$inc" \
    >"$S/main.f90"
  echo 'v = 1' >"$S/$inc"
  project_configure_dir "$S" "$CASE/build"
  project_make
  expect "first build" 1
  project_noop "first build"
  tick
  echo 'v = 2' >"$S/$inc"
  project_make
  expect "the include changed" 2
  project_noop "the include changed"
}

names_case() {
  case $1 in
    fortran-tab) fortran_case ;;
    .*) special_case "$1" ;;
    configured-.IGNORE) configured_case ;;
    noop-*|fast-*) sub_case "$1" ;;
    *) header_case "$1" ;;
  esac
}

fortran=
command -v gfortran >/dev/null 2>&1 && fortran=fortran-tab
run_cases names_case $specials configured-.IGNORE \
  dollar blank leading-blank hash percent semicolon colon equals backslash letters \
  tab $fortran \
  noop-hash noop-blank fast-top-hash fast-top-blank fast-in-hash fast-in-blank
exit 0
