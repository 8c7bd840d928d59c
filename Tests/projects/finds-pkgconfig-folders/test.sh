# pkg_check_modules and pkg_search_module in one folder: a sibling folder
# sees what they found, and builds against it, as does a later configure
# that does not ask again; a check that then fails leaves nothing of the
# earlier answer.  On the zlib of zlib1g-dev.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }
pc() { pkg-config "$@" zlib || fail "pkg-config $*"; }
version=$(pc --modversion) prefix=$(pc --variable=prefix)
includedir=$(pc --variable=includedir) libdir=$(pc --variable=libdir)

project_configure -DWANT=zlib
expect_zlib() {
  check "$1: zz" "1 z [$(pc --libs | sed 's/ *$//')] $version $prefix $includedir $libdir" \
    "$(value ZZ_FOUND) $(value ZZ_LIBRARIES) [$(value ZZ_LDFLAGS)] $(value ZZ_VERSION) $(value ZZ_PREFIX) $(value ZZ_INCLUDEDIR) $(value ZZ_LIBDIR)"
  check "$1: zz zlib" "$version $prefix $includedir $libdir" \
    "$(value ZZ_zlib_VERSION) $(value ZZ_zlib_PREFIX) $(value ZZ_zlib_INCLUDEDIR) $(value ZZ_zlib_LIBDIR)"
  check "$1: yy" "1 z $version $version" \
    "$(value YY_FOUND) $(value YY_LIBRARIES) $(value YY_VERSION) $(value YY_zlib_VERSION)"
}
expect_zlib first
check "first: ww" "1 z" "$(value WW_FOUND) $(value WW_LIBRARIES)"
for entry in ZZ_FOUND:INTERNAL=1 ZZ_LIBRARIES:INTERNAL=z YY_FOUND:INTERNAL=1 \
    "ZZ_zlib_VERSION:INTERNAL=$version"; do
  grep -qx "$entry" PlimoCache.txt || fail "no $entry in the cache"
done
project_make
check "program" "$version" "$(./b/version)"

# Configured again without the checks: the cache still answers.
"$PLIMO_BIN/plimo" -DSKIP=1 . >configure.log 2>&1 || fail "skip: $(cat configure.log)"
expect_zlib skip
check "skip: ww" "1 z" "$(value WW_FOUND) $(value WW_LIBRARIES)"

# A check that fails now: found no more, and no libraries.
"$PLIMO_BIN/plimo" -DSKIP=0 -DWANT=plimo-no-such . >configure.log 2>&1 ||
  fail "missing: $(cat configure.log)"
expect_zlib missing
check "missing: ww" "[] [] []" "[$(value WW_FOUND)] [$(value WW_LIBRARIES)] [$(value WW_VERSION)]"
grep -qx 'WW_FOUND:INTERNAL=' PlimoCache.txt || fail "WW_FOUND: $(grep '^WW_' PlimoCache.txt)"
exit 0
