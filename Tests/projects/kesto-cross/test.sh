# The DEB and RPM packages of a tree built for another system name the
# target's architecture: from the library architecture the toolchain file
# gives, the prefix of the compiler's name, the processor of a Linux
# target, or a real cross compiler where one is installed.  Where none
# tells, kesto stops and asks for the variable; a value the project or
# kesto's -D gives stays; a tree built for this system names this one.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/dpkg.sh"
for tool in dpkg dpkg-deb; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps"
done
rpm=
command -v rpmbuild >/dev/null 2>&1 && command -v rpm >/dev/null 2>&1 && rpm=yes
host_deb=$(dpkg --print-architecture)
# A compiler of this system that builds for its 32-bit architecture.
m32=
if [ "$host_deb" = amd64 ] && echo 'int main(void){return 0;}' >m32.c &&
   gcc -m32 m32.c -o m32 2>/dev/null; then
  m32="32 bits here|||i386|i686"
fi
cross=$(command -v aarch64-linux-gnu-gcc || ls /opt/plimo-test-cross/usr/bin/aarch64-linux-gnu-gcc 2>/dev/null)

# toolchain(NAME LINE...): a toolchain file for Linux with these lines.
toolchain() {
  _name=$1
  shift
  { echo "set(PLIMO_SYSTEM_NAME Linux)"; printf '%s\n' "$@"; } >"$WORK/$_name.plimo"
}
toolchain aarch64-name "set(PLIMO_SYSTEM_PROCESSOR aarch64)" "set(PLIMO_C_COMPILER /nowhere/aarch64-linux-gnu-gcc-12)"
toolchain armhf-libarch "set(PLIMO_SYSTEM_PROCESSOR arm)" "set(PLIMO_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)"
toolchain armel-name "set(PLIMO_SYSTEM_PROCESSOR arm)" "set(PLIMO_CXX_COMPILER arm-linux-gnueabi-g++)"
toolchain i686-processor "set(PLIMO_SYSTEM_PROCESSOR i686)"
toolchain ppc64el-processor "set(PLIMO_SYSTEM_PROCESSOR ppc64le)"
toolchain arm-unknown "set(PLIMO_SYSTEM_PROCESSOR armv7l)"
toolchain aarch64-gcc "set(PLIMO_SYSTEM_PROCESSOR aarch64)" "set(PLIMO_C_COMPILER \"$cross\")"

# built CASE KIND WANT: kesto -G KIND (DEB or RPM) in the current folder
# writes cross.deb or cross.rpm for the architecture WANT, or for WANT
# "stop" refuses to, asking for the variable.
built() {
  case $2 in
    DEB) ext=deb var=KESTO_DEBIAN_PACKAGE_ARCHITECTURE what=Debian such="arm64 or armhf" ;;
    *) ext=rpm var=KESTO_RPM_PACKAGE_ARCHITECTURE what=RPM such="aarch64 or armv7hl" ;;
  esac
  "$PLIMO_BIN/kesto" -G "$2" >$ext.log 2>&1
  rc=$?
  if [ "$3" = stop ]; then
    [ "$rc" = 1 ] || fail "$1: $2: status $rc: $(cat $ext.log)"
    tr -s ' \n' '  ' <$ext.log | grep -qF "The $what architecture of Linux armv7l, the system this tree is built for, cannot be told: set $var to it, such as $such, before include(Kesto), or give it to kesto with -D" ||
      fail "$1: $2: $(cat $ext.log)"
    [ -e cross.$ext ] && fail "$1: a $2 of the host's architecture"
  else
    [ "$rc" = 0 ] || fail "$1: $2: $(cat $ext.log)"
    if [ $ext = deb ]; then
      check "$1: DEB" "$3" "$(dpkg-deb -f cross.deb Architecture)"
    else
      check "$1: RPM" "$3" "$(rpm -qp --qf '%{ARCH}' cross.rpm 2>/dev/null)"
    fi
  fi
}

# case | toolchain file | more options of the configure | DEB | RPM
while IFS='|' read -r name file options deb rpmarch; do
  if [ "$file" = aarch64-gcc ] && [ -z "$cross" ]; then
    echo "no aarch64-linux-gnu-gcc here: case $name left out"
    continue
  fi
  tc=
  [ -n "$file" ] && tc=-DPLIMO_TOOLCHAIN_FILE=$WORK/$file.plimo
  case $name in
    "32 bits here") CFLAGS=-m32 project_configure_dir "$SRC" "$name" -DWITH_C=ON ;;
    *) project_configure_dir "$SRC" "$name" $tc $options ;;
  esac
  built "$name" DEB "$deb"
  [ -z "$rpm" ] || built "$name" RPM "$rpmarch"
done <<TABLE
aarch64 named|aarch64-name||arm64|aarch64
armhf given|armhf-libarch||armhf|armv7hl
armel named|armel-name||armel|armv5tel
i686|i686-processor||i386|i686
ppc64el|ppc64el-processor||ppc64el|ppc64le
unknown|arm-unknown||stop|stop
project's own|arm-unknown|-DDEB_ARCH=armhf -DRPM_ARCH=armv7hl|armhf|armv7hl
project's own in a known target|aarch64-name|-DDEB_ARCH=all -DRPM_ARCH=noarch|all|noarch
compiled|aarch64-gcc|-DWITH_C=ON|arm64|aarch64
native||-DWITH_C=ON|$host_deb|$(uname -m)
$m32
TABLE

[ -n "$m32" ] || echo "no gcc -m32 here: case 32 bits here left out"

# kesto's -D gives what the toolchain file cannot tell.
cd "$WORK/unknown" || exit 1
"$PLIMO_BIN/kesto" -G DEB -D KESTO_DEBIAN_PACKAGE_ARCHITECTURE=armhf >deb.log 2>&1 ||
  fail "-D: $(cat deb.log)"
check "-D" armhf "$(dpkg-deb -f cross.deb Architecture)"

# The compiled program is the target's, and dpkg here refuses its package
# where the host is another.
if [ -n "$cross" ]; then
  cd "$WORK/compiled" || exit 1
  dpkg-deb -x cross.deb tree && readelf -h tree/usr/bin/hello | grep -q 'Machine: *AArch64' ||
    fail "compiled: $(readelf -h tree/usr/bin/hello 2>&1)"
  if [ "$host_deb" != arm64 ]; then
    dpkg_root "$WORK/root"
    dpkg --root="$WORK/root" --force-not-root --log=/dev/null --dry-run -i cross.deb >dpkg.log 2>&1 &&
      fail "dpkg took the arm64 package: $(cat dpkg.log)"
    grep -q "package architecture (arm64) does not match system ($host_deb)" dpkg.log ||
      fail "dpkg: $(cat dpkg.log)"
    cd "$WORK/native" && dpkg --root="$WORK/root" --force-not-root --log=/dev/null --dry-run -i cross.deb >dpkg.log 2>&1 ||
      fail "dpkg refused the native package: $(cat dpkg.log)"
  fi
fi
exit 0
