# GNUInstallDirs, PlimoParseArguments and PlimoDependentOption in a project:
# an install under /usr with Debian's multiarch library folder, and the
# dependent option hidden and offered again across configures.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
multiarch=$(gcc -print-multiarch)
[ -n "$multiarch" ] || fail "gcc names no multiarch folder"

project_configure -DPLIMO_INSTALL_PREFIX=/usr
expect_in configure.log "-- docs: [ON] libdir: /usr/lib/$multiarch"
grep -qx "PLIMO_INSTALL_LIBDIR:PATH=lib/$multiarch" PlimoCache.txt ||
  fail "LIBDIR entry: $(grep INSTALL_LIBDIR PlimoCache.txt)"
grep -qx "PLIMO_INSTALL_MANDIR:PATH=" PlimoCache.txt || fail "MANDIR entry is not empty"
project_make
project_make install DESTDIR="$WORK/stage"
for f in "lib/$multiarch/libfrob.a" bin/frobtool share/man/man1/frobtool.1 \
  etc/frob.conf include/frob.h; do
  [ -f "$WORK/stage/usr/$f" ] || fail "not installed: usr/$f
$(cd "$WORK/stage" && find . -type f)"
done

# Without the tools the manual option is hidden and reads OFF; the user's
# choice stays in the cache and comes back with them, not the default.
lang_configure -DWITH_TOOLS=OFF -DWITH_TOOL_DOCS=OFF
expect_in configure.log "-- docs: [OFF]"
grep -qx "WITH_TOOL_DOCS:INTERNAL=OFF" PlimoCache.txt || fail "not hidden: $(grep WITH_TOOL_DOCS PlimoCache.txt)"
lang_configure -DWITH_TOOLS=ON
expect_in configure.log "-- docs: [OFF]"
grep -qx "WITH_TOOL_DOCS:BOOL=OFF" PlimoCache.txt || fail "not offered: $(grep WITH_TOOL_DOCS PlimoCache.txt)"
exit 0
