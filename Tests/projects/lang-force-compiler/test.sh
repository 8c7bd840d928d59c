# A toolchain file that names its compilers with PLIMO_FORCE_C_COMPILER and
# PLIMO_FORCE_CXX_COMPILER, as cross builds do: the compilers and their ids
# are taken as given, none is tested, the system it names makes the build
# a cross build, and the file is read again in later configures and in
# trials.  A compiler that cannot link a program (a script around gcc that
# stands for a bare-metal compiler) fails its test unless forced, and
# builds the project's libraries when forced.
. "$SRC/../../lib/project.sh"
value() { sed -n "$1p" found.txt; }
gcc=$(command -v gcc) gxx=$(command -v g++)

cat >"$WORK/board.plimo" <<'TOOLCHAIN'
set(PLIMO_SYSTEM_NAME Linux)
set(PLIMO_SYSTEM_PROCESSOR board)
set(BOARD "read")
include(PlimoForceCompiler)
PLIMO_FORCE_C_COMPILER(gcc GNU)
PLIMO_FORCE_CXX_COMPILER(g++ GNU)
TOOLCHAIN
project_configure -DPLIMO_TOOLCHAIN_FILE=../board.plimo
grep -q 'Testing the' configure.log && fail "tested: $(cat configure.log)"
check "compilers" "$gcc GNU $gxx GNU" "$(value 1)"
check "checks skipped" "1 1 TRUE TRUE" "$(value 2)"
check "cross" "TRUE Linux board read" "$(value 3)"
grep -qx "PLIMO_TOOLCHAIN_FILE:FILEPATH=$WORK/board.plimo" PlimoCache.txt ||
  fail "cache: $(grep TOOLCHAIN PlimoCache.txt)"
project_make
check "board" "board 42" "$(./board)"
# Configured again, the toolchain file is read again.
"$PLIMO_BIN/plimo" . >again.log 2>&1 || fail "again: $(cat again.log)"
check "again" "TRUE Linux board read" "$(value 3)"

# A compiler that compiles but cannot link.
cat >"$WORK/nolink-gcc" <<'WRAPPER'
#!/bin/sh
for arg; do
  case $arg in -c | -E | -print-*) exec gcc "$@" ;; esac
done
echo "nolink-gcc: cannot link without the board's linker script" >&2
exit 1
WRAPPER
sed 's/exec gcc/exec g++/; s/nolink-gcc/nolink-g++/' "$WORK/nolink-gcc" >"$WORK/nolink-g++"
chmod +x "$WORK/nolink-gcc" "$WORK/nolink-g++"
mkdir "$WORK/unforced" && cd "$WORK/unforced" || exit 1
"$PLIMO_BIN/plimo" -DPLIMO_C_COMPILER="$WORK/nolink-gcc" -DLIBRARY_ONLY=ON "$SRC" >configure.log 2>&1 &&
  fail "unforced configured: $(cat configure.log)"
grep -q "^-- Testing the C compiler $WORK/nolink-gcc - failed$" configure.log || fail "unforced: $(cat configure.log)"
printf 'include(PlimoForceCompiler)\nPLIMO_FORCE_C_COMPILER(%s GNU)\nPLIMO_FORCE_CXX_COMPILER(%s GNU)\n' \
  "$WORK/nolink-gcc" "$WORK/nolink-g++" >"$WORK/nolink.plimo"
project_configure_dir "$SRC" forced -DPLIMO_TOOLCHAIN_FILE="$WORK/nolink.plimo" -DLIBRARY_ONLY=ON
check "forced" "$WORK/nolink-gcc GNU $WORK/nolink-g++ GNU" "$(value 1)"
check "native" "FALSE Linux" "$(value 3 | cut -d' ' -f1,2)"
project_make
[ -f libparts.a ] || fail "no libparts.a: $(cat make.log)"

# A toolchain file that is not there stops.
mkdir "$WORK/missing" && cd "$WORK/missing" || exit 1
"$PLIMO_BIN/plimo" -DPLIMO_TOOLCHAIN_FILE=nowhere.plimo "$SRC" >configure.log 2>&1 &&
  fail "missing configured: $(cat configure.log)"
grep -q 'Could not find the toolchain file "nowhere.plimo"\.' configure.log ||
  fail "missing: $(cat configure.log)"
exit 0
