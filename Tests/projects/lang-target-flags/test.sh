# The compilers are identified with the flags their compile lines carry,
# however those are given: in the compiler's own words (CC="gcc -m32"),
# in the environment at the first configure, with -D, by a toolchain
# file, by an initial cache.  With -m32 or clang's --target the pointer
# size, the library architecture of C and C++ and a find_library are the
# target's, never the host's x86_64 ones.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
. "$SRC/../../lib/cross.sh"
for tool in gcc g++ clang clang++; do
  command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
host=$(gcc -print-multiarch)
clang_skip=$(cross_missing aarch64-linux-gnu)
[ -z "$clang_skip" ] || echo "SKIP: the clang rows: $clang_skip"
for arch in "$host" i386-linux-gnu aarch64-linux-gnu; do
  mkdir -p "$WORK/prefix/lib/$arch" && : >"$WORK/prefix/lib/$arch/libfix.so"
done

# row NAME C-COMPILER C++-COMPILER FLAGS WAY: configures with the flags
# given the way named, in the tree NAME, and leaves the status lines of
# the fixture in $target and $zlib.
row() {
  name=$1 cc=$2 cxx=$3 flags=$4 way=$5
  set -- -DPLIMO_PREFIX_PATH="$WORK/prefix"
  case $way in
    own) cc="$cc $flags" cxx="$cxx $flags" ;;
    env) export CFLAGS="$flags" CXXFLAGS="$flags" ;;
    define) set -- "$@" -DPLIMO_C_FLAGS="$flags" -DPLIMO_CXX_FLAGS="$flags" ;;
    toolchain | cache)
      printf 'set(PLIMO_%s_FLAGS "%s" CACHE STRING "")\n' C "$flags" CXX "$flags" \
        >"$WORK/$name.plimo"
      [ $way = cache ] && set -- "$@" -C "$WORK/$name.plimo" ||
        set -- "$@" -DPLIMO_TOOLCHAIN_FILE="$WORK/$name.plimo" ;;
  esac
  mkdir "$WORK/$name" && cd "$WORK/$name" || exit 1
  CC=$cc CXX=$cxx lang_configure "$@"
  unset CFLAGS CXXFLAGS
  target=$(sed -n 's/^-- target //p' configure.log)
  zlib=$(sed -n 's/^-- zlib //p' configure.log)
}

row native gcc g++ "" own
check "native" "8 $host $host $host $WORK/prefix/lib/$host/libfix.so" "$target"
check "native zlib" "/usr/lib/$host/libz.so" "$zlib"

# Flags that write dependency files leave none behind the questions.
row depfile gcc g++ "-m32 -MD -MF dep.d -MMD" env
check "depfile" "4 i386-linux-gnu i386-linux-gnu i386-linux-gnu $WORK/prefix/lib/i386-linux-gnu/libfix.so" "$target"
[ -z "$(ls "$WORK/depfile" | grep '\.d$')" ] || fail "depfile: $(ls "$WORK/depfile")"

sysroot="--sysroot=$CROSS_ROOT"
for way in own env define toolchain cache; do
  for target_row in "m32:gcc:g++:-m32:4 i386-linux-gnu" \
    "clang:clang:clang++:--target=aarch64-linux-gnu $sysroot:8 aarch64-linux-gnu"; do
    IFS=: read -r kind cc cxx flags want <<ROW
$target_row
ROW
    [ $kind = clang ] && [ -n "$clang_skip" ] && continue
    row $kind-$way $cc $cxx "$flags" $way
    arch=${want#* }
    check "$kind $way" "$want $arch $arch $WORK/prefix/lib/$arch/libfix.so" "$target"
    case $zlib in "/usr/lib/$host/"*) fail "$kind $way: the host's zlib $zlib" ;; esac
  done
done
[ -z "$clang_skip" ] || exit 77
exit 0
