# Assembler sources beside C: the ASM language (the C compiler's driver,
# .S preprocessed with the include directories and definitions, .s as it
# is) and its dialects ASM-ATT (as) and ASM_NASM (nasm).  Each program
# builds with make, runs, and a second make does nothing.
. "$SRC/../../lib/project.sh"
[ "$(uname -m)" = x86_64 ] || { echo "the sources are x86-64 assembler"; exit 77; }
command -v nasm >/dev/null || fail "nasm is missing (package nasm)"

# no_op_make: a second make builds nothing.
no_op_make() {
  project_make
  grep -q 'Building\|Linking' make.log && fail "second make: $(cat make.log)"
  return 0
}

project_configure_dir "$SRC/gas" gas -DPLIMO_BUILD_TYPE=Debug \
  -DPLIMO_ASM_FLAGS=-Wa,--noexecstack
grep -qx 'ASM_FLAGS = -Wa,--noexecstack -g -I[^ ]*/gas/include *' \
  PlimoFiles/demo.dir/flags.make ||
  fail "ASM flags: $(cat PlimoFiles/demo.dir/flags.make)"
project_make
check "gas run" "16 7 10" "$(./demo)"
no_op_make
# The header the .S source includes is a dependency of its object.
cp -r "$SRC/gas" "$WORK/gas-src"
cd "$WORK" && project_configure_dir "$WORK/gas-src" gas-copy
project_make
echo '#define BASE 20' >"$WORK/gas-src/include/asmdefs.h"
project_make
check "header changed" "26 7 20" "$(./demo)"

cd "$WORK" && project_configure_dir "$SRC/dialects" dialects
grep -q "Testing the ASM_NASM assembler .*nasm - works" configure.log ||
  fail "no nasm test: $(cat configure.log)"
project_make
check "dialects run" "40 105" "$(./both)"
no_op_make
exit 0
