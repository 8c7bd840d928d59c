# scripts/install-deps, with an apt-get that only records its arguments:
# --build-only installs the build's packages alone, which hold every header
# the Makefile asks for outside the tests; without it the tests' packages
# come too.
fail() { echo "FAIL: $*"; exit 1; }
top=$(cd "$SRC/../.." && pwd)
mkdir fake || exit 1
cat >fake/apt-get <<EOF2
#!/bin/sh
echo "\$*" >>"$WORK/apt.log"
EOF2
printf '#!/bin/sh\nexec "$@"\n' >fake/sudo
chmod 755 fake/apt-get fake/sudo
run() { : >apt.log; PATH=$WORK/fake:$PATH sh "$top/scripts/install-deps" "$@" >out.txt 2>&1; }
installed() { sed -n 's/^install -y --no-install-recommends //p' apt.log | tr ' ' '\n' | sort -u; }

run --help || fail "--help: $(cat out.txt)"
grep -q '^Usage: scripts/install-deps \[--build-only\]' out.txt || fail "usage: $(cat out.txt)"
run --bogus && fail "an unknown option accepted"
[ -s apt.log ] && fail "an unknown option ran apt-get: $(cat apt.log)"

run --build-only || fail "--build-only: $(cat out.txt)"
[ "$(head -n 1 apt.log)" = update ] || fail "no update first: $(cat apt.log)"
installed >build.txt
printf '%s\n' g++ make libarchive-dev libcurl4-openssl-dev libexpat1-dev \
  libncurses-dev zlib1g-dev | sort | diff - build.txt || fail "--build-only packages"
run || fail "all: $(cat out.txt)"
installed >all.txt
for p in $(cat build.txt) libgtest-dev gfortran clang rpm; do
  grep -qx -- "$p" all.txt || fail "$p is not installed by default"
done

# The headers the Makefile checks for "make" come from the build's packages.
command -v dpkg >/dev/null || exit 0
echo 'headers: ; @echo $(DEP_HEADERS)' >headers.mk
headers=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$top" -f Makefile -f "$WORK/headers.mk" headers) ||
  fail "headers: $headers"
[ -n "$headers" ] || fail "no headers"
arch=$(gcc -print-multiarch)
for h in $headers; do
  # The first in the compiler's search order.
  path=
  for d in /usr/local/include "/usr/include/$arch" /usr/include; do
    [ -f "$d/$h" ] && { path=$d/$h; break; }
  done
  case $path in
    "") fail "$h is not installed" ;;
    /usr/local/*) continue ;;  # installed by hand, not by a package
  esac
  pkg=$(dpkg -S "$path" | sed 's/[:,].*//; q')
  grep -qx -- "$pkg" build.txt || fail "$h comes from $pkg, which --build-only leaves out"
done
exit 0
