# GNUInstallDirs, PlimoParseArguments and PlimoDependentOption in a project:
# an install under /usr with Debian's multiarch library folder, relative
# folders given with -D and no type, and the dependent option hidden and
# offered again across configures.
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

# Folders given with -D and no type stay relative to the prefix.
project_configure_dir "$SRC" untyped -DPLIMO_INSTALL_PREFIX=/usr \
  -DPLIMO_INSTALL_LIBDIR=lib64 -DPLIMO_INSTALL_MANDIR=man
for entry in LIBDIR:PATH=lib64 MANDIR:PATH=man; do
  grep -qx "PLIMO_INSTALL_$entry" PlimoCache.txt ||
    fail "not $entry: $(grep PLIMO_INSTALL_ PlimoCache.txt)"
done
project_make install DESTDIR="$WORK/stage2"
for f in lib64/libfrob.a man/man1/frobtool.1; do
  [ -f "$WORK/stage2/usr/$f" ] || fail "not installed: usr/$f
$(cd "$WORK/stage2" && find . -type f)"
done
cd "$WORK/build" || exit 1

# Without the tools the manual option is hidden and reads OFF; the user's
# choice stays in the cache and comes back with them, not the default.
lang_configure -DWITH_TOOLS=OFF -DWITH_TOOL_DOCS=OFF
expect_in configure.log "-- docs: [OFF]"
grep -qx "WITH_TOOL_DOCS:INTERNAL=OFF" PlimoCache.txt || fail "not hidden: $(grep WITH_TOOL_DOCS PlimoCache.txt)"
lang_configure -DWITH_TOOLS=ON
expect_in configure.log "-- docs: [OFF]"
grep -qx "WITH_TOOL_DOCS:BOOL=OFF" PlimoCache.txt || fail "not offered: $(grep WITH_TOOL_DOCS PlimoCache.txt)"
exit 0
