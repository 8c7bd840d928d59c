# Helpers of the tests that build for other targets; sourced after
# project.sh.  Debian's cross compilers cannot be installed beside
# gcc-multilib, so scripts/install-deps unpacks them into CROSS_ROOT: the
# compilers in $CROSS_ROOT/usr/bin, each target's C library in
# $CROSS_ROOT/usr/<triple>.
CROSS_ROOT=${PLIMO_TEST_CROSS_ROOT:-/opt/plimo-test-cross}

# cross_missing TRIPLE: why the compilers of the target cannot be used
# here, or nothing when they can.
cross_missing() {
  if [ ! -x "$CROSS_ROOT/usr/bin/$1-gcc" ] || [ ! -d "$CROSS_ROOT/usr/$1/lib" ]; then
    echo "the $1 compilers are not unpacked in $CROSS_ROOT: run scripts/install-deps"
  fi
}

# cross_use TRIPLE: puts the target's compilers on PATH and names its
# libraries to qemu-user, which runs its programs.
cross_use() {
  PATH=$CROSS_ROOT/usr/bin:$PATH
  QEMU_LD_PREFIX=$CROSS_ROOT/usr/$1
  export PATH QEMU_LD_PREFIX
}
