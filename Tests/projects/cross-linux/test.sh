# A small project built for aarch64 and armhf Linux with Debian's cross
# compilers and a toolchain file that names them as users do, by their
# plain names, with the program mode ONLY of the root path: the compilers
# are found on the host, the tree is cross (try_run asks, the checks and
# finds are the target's), its program and its test run under qemu-user.
# Configured again plainly, or with another name of its compiler (which
# rebuilds the cache), the aarch64 tree stays cross.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
. "$SRC/../../lib/cross.sh"
for triple in aarch64-linux-gnu arm-linux-gnueabihf; do
  missing=$(cross_missing $triple)
  [ -z "$missing" ] || { echo "SKIP: $missing"; exit 77; }
done
for tool in qemu-aarch64 qemu-arm readelf; do
  command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps"
done

# toolchain TRIPLE PROCESSOR EMULATOR: writes $WORK/TRIPLE.plimo.
toolchain() {
  cat >"$WORK/$1.plimo" <<TOOLCHAIN
set(PLIMO_SYSTEM_NAME Linux)
set(PLIMO_SYSTEM_PROCESSOR $2)
set(PLIMO_C_COMPILER $1-gcc)
set(PLIMO_FIND_ROOT_PATH $CROSS_ROOT/usr/$1)
set(PLIMO_FIND_ROOT_PATH_MODE_PROGRAM ONLY)
set(PLIMO_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(PLIMO_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CROSS_EMULATOR $3)
TOOLCHAIN
}

# cross_line TRIPLE POINTER-SIZE: the fixture's status line of the target.
cross_line() {
  echo "-- cross TRUE $2 $1 $CROSS_ROOT/usr/$1/lib/libm.so"
}

# A cross configure that asks for the try_run answers (its output kept in
# asked.log); TryRunResults.plimo filled in is then given with -C.
ask_then_answer() { # TRIPLE POINTER-SIZE [OPTION...]
  triple=$1 size=$2
  shift 2
  lang_try_configure "$@"
  [ $configure_status != 0 ] || fail "$triple: configured without the answers"
  expect_in configure.log "$(cross_line $triple $size)"
  expect_in configure.log "-- answer TRUE PLEASE_FILL_OUT-FAILED_TO_RUN []"
  expect_in configure.log "TRY_RUN() invoked in cross-compiling mode"
  grep -qx "PLIMO_TOOLCHAIN_FILE:FILEPATH=$WORK/$triple.plimo" PlimoCache.txt ||
    fail "$triple: toolchain file: $(grep TOOLCHAIN PlimoCache.txt)"
  cp configure.log asked.log
  sed -e 's/PLEASE_FILL_OUT-FAILED_TO_RUN/42/' -e 's/PLEASE_FILL_OUT-NOTFOUND/the answer/' \
    TryRunResults.plimo >answers.plimo
  lang_configure -C answers.plimo
  expect_in configure.log "-- answer TRUE 42 [the answer]"
}

for target in aarch64-linux-gnu:aarch64:8:AArch64 arm-linux-gnueabihf:arm:4:ARM; do
  IFS=: read -r triple processor size machine <<TARGET
$target
TARGET
  toolchain $triple $processor qemu-$processor
  mkdir "$WORK/$triple" && cd "$WORK/$triple" || exit 1
  (
    cross_use $triple
    ask_then_answer $triple $size -DPLIMO_TOOLCHAIN_FILE="$WORK/$triple.plimo"
    expect_in asked.log "-- Testing the C compiler $CROSS_ROOT/usr/bin/$triple-gcc - works"
    expect_not_in asked.log "You have changed variables"
    project_make
    readelf -h prog | grep -q "Machine: *$machine" || fail "$triple: $(readelf -h prog)"
    check "$triple prog" "shout: the root of 16 is 4" "$(qemu-$processor ./prog 16)"
    "$PLIMO_BIN/vardo" >test.log 2>&1 || fail "$triple: vardo: $(cat test.log)"
  ) || exit 1
done

# The aarch64 tree configured again: plainly, with its compiler's plain
# name (the same compiler), then with another path of its compiler, which
# rebuilds the cache with the toolchain file.
cd "$WORK/aarch64-linux-gnu" || exit 1
cross_use aarch64-linux-gnu
for option in "" -DPLIMO_C_COMPILER=aarch64-linux-gnu-gcc; do
  lang_configure $option
  expect_in configure.log "$(cross_line aarch64-linux-gnu 8)"
  expect_in configure.log "-- answer TRUE 42 [the answer]"
  expect_not_in configure.log "You have changed variables"
done
ask_then_answer aarch64-linux-gnu 8 -DPLIMO_C_COMPILER="$CROSS_ROOT/usr/bin/aarch64-linux-gnu-gcc-12"
expect_in asked.log "You have changed variables that require your cache to be deleted."
project_make
readelf -h prog | grep -q "Machine: *AArch64" || fail "again: $(readelf -h prog)"
exit 0
