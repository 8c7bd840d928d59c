# C, C++ and Fortran with the module set: the compiler checks of a fresh
# tree, none on a second configure, static, shared and module libraries, a
# C program on a C++ library, and a compiler named by the environment.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
command -v gfortran >/dev/null || { echo "SKIP: gfortran is not installed"; exit 77; }
mkdir "$WORK/build" && cd "$WORK/build" || exit 1
export CC="gcc -O1"
lang_configure
unset CC
for lang in C CXX Fortran; do
  expect_in configure.log "-- Testing the $lang compiler "
done
expect_in configure.log "-- Testing the C compiler $(command -v gcc) - works"
expect_in PlimoFiles/PlimoOutput.log "Testing the CXX compiler"
[ ! -e PlimoOutput.log ] || fail "a log at the top of the tree"
expect_in PlimoCache.txt "PLIMO_C_COMPILER:FILEPATH=$(command -v gcc)"
expect_in PlimoFiles/PlimoCCompiler.plimo 'SET(PLIMO_C_COMPILER_ARG1 "-O1")'
expect_in PlimoFiles/PlimoCXXCompiler.plimo 'SET(PLIMO_CXX_SOURCE_FILE_EXTENSIONS C;c++;cc;cpp;cxx;CPP)'
for lang in C CXX Fortran; do
  expect_in PlimoFiles/Plimo${lang}Compiler.plimo "SET(PLIMO_${lang}_COMPILER_ID \"GNU\")"
done
expect_in PlimoFiles/PlimoCCompiler.plimo 'SET(PLIMO_COMPILER_IS_GNUCC 1)'
expect_in PlimoFiles/PlimoCXXCompiler.plimo 'SET(PLIMO_COMPILER_IS_GNUCXX 1)'
project_make
[ "$(./cmain)" = 5 ] || fail "cmain: $(./cmain)"
[ "$(./usesh)" = 42 ] || fail "usesh: $(./usesh)"
[ "$(./fprog)" = "fortran works" ] || fail "fprog: $(./fprog)"
readelf -h libcmod.so | grep -q 'DYN' || fail "module is not shared"
ar t libcxxstat.a | grep -q 'cxxlib.cxx.o' || fail "archive: $(ar t libcxxstat.a)"

# A second configure reuses the compiler files and tests nothing.
lang_configure
expect_not_in configure.log "Testing the"
project_make

# A compiler that does not exist is named.
mkdir "$WORK/missing" && cd "$WORK/missing" || exit 1
export CC=/nonexistent/cc
lang_try_configure
unset CC
[ $configure_status != 0 ] || fail "configured with a missing compiler"
expect_in configure.log 'The C compiler "/nonexistent/cc" cannot build a test program'
expect_in configure.log 'your C compiler: "/nonexistent/cc" was not found.'
expect_in PlimoCache.txt "PLIMO_C_COMPILER:FILEPATH=/nonexistent/cc"
[ ! -f PlimoFiles/PlimoCCompiler.plimo ] || fail "compiler file kept"

# No compiler given and none on the search path: not-found values, no
# compiler test, and every compiler named.
mkdir "$WORK/nocc" "$WORK/tools" && cd "$WORK/nocc" || exit 1
for tool in make uname; do ln -s "$(command -v $tool)" "$WORK/tools/$tool"; done
saved_path=$PATH PATH=$WORK/tools
lang_try_configure
PATH=$saved_path
[ $configure_status != 0 ] || fail "configured without compilers"
expect_not_in configure.log "Testing the"
for lang in C CXX Fortran; do
  expect_in PlimoCache.txt "PLIMO_${lang}_COMPILER:FILEPATH=PLIMO_${lang}_COMPILER-NOTFOUND"
  expect_in configure.log "your $lang compiler: \"PLIMO_${lang}_COMPILER-NOTFOUND\" was not found."
  [ ! -f PlimoFiles/Plimo${lang}Compiler.plimo ] || fail "$lang compiler file kept"
done
exit 0
