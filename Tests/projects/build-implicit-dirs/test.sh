# Directories the compiler and the linker search anyway, as a find module
# reports them for the system's zlib: no -I, -isystem, -L or run path of
# them on the C and C++ lines, with GCC and with Clang; the project's own
# directories stay.  gfortran searches no such directory for INCLUDE
# lines, so the Fortran line and the Fortran scan keep /usr/include.
# A C++ project alone scans none of them either.
. "$SRC/../../lib/project.sh"
# no_word FILE TEXT: fails when the file holds TEXT followed by a blank,
# a colon or the line end.
no_word() {
  grep -q -e "$2\( \|:\|\$\)" "$1" && fail "$1 holds $2: $(cat "$1")"
  return 0
}
has() { grep -q -e "$2" "$1" || fail "$1 lacks $2: $(cat "$1")"; }

for cc in gcc clang; do
  command -v $cc >/dev/null || continue
  cxx=g++ fortran=
  if [ $cc = clang ]; then
    cxx=clang++
  elif command -v gfortran >/dev/null; then
    fortran=-DWITH_FORTRAN=ON
  fi
  CC=$cc CXX=$cxx FC=gfortran project_configure_dir "$SRC" $cc $fortran
  zdir=$(sed -n 's/^Z_LIBRARY_DIR:[A-Z]*=//p; s|^Z_LIBRARY:FILEPATH=\(.*\)/[^/]*$|\1|p' PlimoCache.txt | head -1)
  [ -n "$zdir" ] || fail "$cc: no zlib found: $(grep ^Z_ PlimoCache.txt)"
  project_make
  [ "$(./app)" = 7 ] || fail "$cc: app printed $(./app)"
  for t in app zwrap; do
    f=PlimoFiles/$t.dir/flags.make
    no_word $f -I/usr/include
    no_word $f "-isystem /usr/include"
    has $f "-I$SRC/own "
    has $f "-isystem $SRC/sys "
    l=PlimoFiles/$t.dir/link.txt
    no_word $l "-L$zdir"
    no_word $l "-Wl,-rpath,$zdir"
    has $l "-L$SRC/own "
  done
  info=PlimoFiles/PlimoDirectoryInformation.plimo
  sed -n '/^SET(PLIMO_C_INCLUDE_PATH/,/)/p' $info | grep -qx '  "/usr/include"' &&
    fail "$cc: the C scan searches /usr/include: $(cat $info)"
  if [ -n "$fortran" ]; then
    [ "$(./fapp)" = 2 ] || fail "fapp printed $(./fapp)"
    has PlimoFiles/fapp.dir/flags.make "-isystem /usr/include "
    sed -n '/^SET(PLIMO_Fortran_INCLUDE_PATH/,/)/p' $info | grep -qx '  "/usr/include"' ||
      fail "the Fortran scan misses /usr/include: $(cat $info)"
  fi
  cd "$WORK" || exit 1
done

# A C++ project alone: its scan leaves out the C++ compiler's directories,
# so no system header becomes a dependency.
mkdir cxxonly && cd cxxonly || exit 1
printf '#include <zlib.h>\n#include <cstdlib>\nint main() { return zlibVersion()[0] == 0; }\n' >m.cxx
cat >PlimoLists.txt <<'END'
project(CxxOnly CXX)
find_path(Z_INCLUDE_DIR zlib.h)
include_directories(${Z_INCLUDE_DIR})
add_executable(m m.cxx)
target_link_libraries(m z)
END
project_configure_dir "$WORK/cxxonly" cxxbuild
project_make
grep -q ' /usr/include/' PlimoFiles/m.dir/depend.make &&
  fail "system headers are dependencies: $(grep -c /usr/include PlimoFiles/m.dir/depend.make) lines"
has PlimoFiles/m.dir/depend.make 'm.cxx'
exit 0
