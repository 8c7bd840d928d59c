# A header included in angle brackets along the include path, missing at a
# scan: written after its include (the build fails first), or removed and
# put back with its old time.  Once a build passes, a change of the header
# builds again, as it would with the compiler's own lists: a header in a
# subfolder of the include folder, one in the folder itself, one in a
# subfolder that is not there at the failed build (put back with its old
# time, it changes only the folder above it), and, when gfortran is there,
# one a preprocessed Fortran source includes.
. "$SRC/../../lib/depends.sh"

# angle_case HOW-KIND
angle_case() {
  S=$PWD/src
  mkdir -p "$S/include/mylib" "$S/stash"
  case $1 in
    *-sub) name=mylib/config.h ;;
    *-plain) name=config.h ;;
    *-newdir) name=newdir/config.h ;;
    *-fortran) name=fh.h ;;
  esac
  lang=C src=main.c
  case $1 in
    *-fortran) lang=Fortran src=main.F90
      printf 'program p\n#include <%s>\nprint '"'(I0)'"', V\nend program\n' "$name" >"$S/$src" ;;
    # No other include: the name is the only one not found.
    *) printf '#include <%s>\nint printf(const char*, ...);\nint main(void) { printf("%%d\\n", V); return 0; }\n' \
         "$name" >"$S/$src" ;;
  esac
  cat >"$S/PlimoLists.txt" <<EOF
plimo_minimum_required(VERSION 2.8)
project(Angle $lang)
include_directories(include)
add_executable(prog $src)
EOF
  h=$S/include/$name
  case $1 in
    back-*) mkdir -p "${h%/*}"; echo '#define V 1' >"$h" ;;
  esac
  project_configure_dir "$S" "$CASE/build"
  case $1 in
    written-*)
      make_fails "without the header"
      mkdir -p "${h%/*}"
      echo '#define V 1' >"$h" ;;
    back-*)
      project_make
      expect "first build" 1
      # The header goes; in a folder of its own, with its folder.
      case $1 in
        *-newdir) mv "${h%/*}" "$S/stash/"
          make_fails "without the header"
          mv "$S/stash/newdir" "${h%/*}" ;;
        *) mv "$h" "$S/stash/"
          make_fails "without the header"
          mv "$S/stash/${h##*/}" "$h" ;;
      esac ;;
  esac
  project_make
  expect "the header there" 1
  project_noop "the header there"
  tick
  echo '#define V 2' >"$h"
  project_make
  expect "the header changed" 2
  project_noop "the header changed"
}

cases="written-sub written-plain written-newdir back-sub back-plain back-newdir"
if command -v gfortran >/dev/null 2>&1; then
  cases="$cases written-fortran back-fortran"
else
  echo "(no gfortran: the Fortran cases are left out)"
fi
run_cases angle_case $cases
exit 0
