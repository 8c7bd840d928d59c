# The archiver, ranlib and strip that a compiler brings: for a name with a
# target prefix (plain or versioned) those of the prefix beside it, else on
# PATH, never under the root path; the host's only when the target has
# none, and always for a compiler without a prefix.  Then a system the
# module directory does not describe: one warning naming its platform
# file, and the defaults build a shared library and a program.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
command -v aarch64-linux-gnu-ar >/dev/null ||
  { echo "SKIP: the binutils of aarch64-linux-gnu are not installed"; exit 77; }
host_ar=$(command -v ar) host_ranlib=$(command -v ranlib) host_strip=$(command -v strip)
path=$(dirname "$(command -v aarch64-linux-gnu-ar)")/aarch64-linux-gnu-

# Stand-ins for the compilers, which run gcc, in three folders: one with
# tools of the prefix beside the compiler (they log their use), one with
# none, one of a prefix no tool has.
mkdir -p tc bare none sysroot/usr/bin || exit 1
compiler() { printf '#!/bin/sh\nexec gcc "$@"\n' >"$1" && chmod +x "$1"; }
compiler tc/aarch64-linux-gnu-gcc
compiler bare/aarch64-linux-gnu-gcc-12
compiler none/sparc64-none-elf-gcc
for tool in ar ranlib strip; do
  printf '#!/bin/sh\necho %s >>"%s/used.txt"\nexec %s "$@"\n' $tool "$WORK" $tool \
    >tc/aarch64-linux-gnu-$tool
  cp tc/aarch64-linux-gnu-$tool sysroot/usr/bin/aarch64-linux-gnu-$tool
  chmod +x tc/aarch64-linux-gnu-$tool sysroot/usr/bin/aarch64-linux-gnu-$tool
done
# A target under a root path that holds tools of its own, which must not
# be taken even where programs are looked for there only.
cat >rooted.plimo <<TOOLCHAIN
set(PLIMO_SYSTEM_NAME Linux)
set(PLIMO_C_COMPILER $WORK/bare/aarch64-linux-gnu-gcc-12)
set(PLIMO_FIND_ROOT_PATH $WORK/sysroot)
set(PLIMO_FIND_ROOT_PATH_MODE_PROGRAM ONLY)
TOOLCHAIN

# name | PLIMO_AR PLIMO_RANLIB PLIMO_STRIP | options of the configure
while IFS='|' read -r name expected options; do
  mkdir "$name" && cd "$name" || exit 1
  # shellcheck disable=SC2086
  lang_configure $options
  check "$name" "$expected" "$(sed -n 1p tools.txt)"
  cd "$WORK" || exit 1
done <<CASES
beside|$WORK/tc/aarch64-linux-gnu-ar $WORK/tc/aarch64-linux-gnu-ranlib $WORK/tc/aarch64-linux-gnu-strip|-DPLIMO_C_COMPILER=$WORK/tc/aarch64-linux-gnu-gcc
path|${path}ar ${path}ranlib ${path}strip|-DPLIMO_C_COMPILER=$WORK/bare/aarch64-linux-gnu-gcc-12
rooted|${path}ar ${path}ranlib ${path}strip|-DPLIMO_TOOLCHAIN_FILE=$WORK/rooted.plimo
host|$host_ar $host_ranlib $host_strip|-DPLIMO_C_COMPILER=$WORK/none/sparc64-none-elf-gcc
native|$host_ar $host_ranlib $host_strip|
given|/bin/true $host_ranlib $host_strip|-DPLIMO_AR=/bin/true
CASES

# The tools beside the compiler are the ones the build runs.
cd beside && project_make && cd "$WORK" || exit 1
check "used" "ar ranlib" "$(sort -u used.txt | tr '\n' ' ' | sed 's/ $//')"

# A system without a platform file.
echo 'set(PLIMO_SYSTEM_NAME Plan10)' >plan10.plimo
mkdir unknown && cd unknown || exit 1
lang_configure -DPLIMO_TOOLCHAIN_FILE=../plan10.plimo -DWITH_PROGRAM=ON
check "warnings" 1 "$(grep -c 'Warning' configure.log)"
tr -s ' \n' '  ' <configure.log | grep -qF "System is unknown to plimo: no platform file Platform/Plan10.plimo. Using the defaults of a UNIX-like system with ELF binaries." ||
  fail "unknown: $(cat configure.log)"
check "unknown system" "UNIX=1 WIN32= Plan10" "$(sed -n 2p tools.txt)"
project_make
./prog || fail "prog: exit $?"
exit 0
