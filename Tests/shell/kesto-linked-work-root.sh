# The package directory "/": a work directory that a symbolic link leads
# elsewhere stops kesto with the error naming the link, as below any other
# package directory, and the link's target keeps its files; real
# directories there package.  Runs in a sandbox: the work tree lies at the
# root.
. "$SRC/../lib/sandbox.sh"
# kesto loads libarchive when it first writes an archive.
ARCHIVE_LIB=$(ldconfig -p 2>/dev/null | sed -n 's/^[[:space:]]*libarchive\.so\.13 .*=> //p' | head -n 1)
[ -n "$ARCHIVE_LIB" ] || { echo "SKIP: no libarchive.so.13 found"; exit 77; }
export ARCHIVE_LIB
SANDBOX_SETUP='sandbox_copy "$SANDBOX_ROOT" "$PLIMO_BIN/kesto" &&
  mv "$SANDBOX_ROOT$PLIMO_BIN/kesto" "$SANDBOX_ROOT/plimo/bin/" &&
  sandbox_copy "$SANDBOX_ROOT" "$ARCHIVE_LIB"'

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
K=/plimo/bin/kesto
mkdir -p /tree/bin && echo tool >/tree/bin/tool || fail "making the tree"
cat >cfg.plimo <<'CFG'
set(KESTO_PACKAGE_NAME demo)
set(KESTO_PACKAGE_VERSION 1.0)
set(KESTO_PACKAGE_FILE_NAME demo-1.0)
set(KESTO_PACKAGE_DIRECTORY /)
set(KESTO_PACKAGE_DESCRIPTION "A demo.")
set(KESTO_INSTALLED_DIRECTORIES "/tree;.")
CFG

# link below / | option given | work directory named in the error.  The
# names kesto makes below the package directory "/" begin with "//".
while IFS='|' read -r link option dir; do
  rm -rf /target /_Kesto_Packages /stage /top && mkdir -p /target "/$(dirname "$link")" &&
    echo keep >/target/keep.txt && ln -s /target "/$link" || fail "$link: making the link"
  "$K" --config cfg.plimo -G TGZ ${option:+-D "$option"} >out 2>err && fail "$link: packaged"
  printf '%s\n' "Kesto Error: Cannot work in $dir: /$link is a symbolic link" \
    "Kesto Error: Error when generating package: demo" | diff - err || fail "$link: messages"
  [ "$(ls -A /target)" = keep.txt ] && [ "$(cat /target/keep.txt)" = keep ] ||
    fail "$link: the target changed: $(ls -A /target)"
  [ -e /demo-1.0.tar.gz ] && fail "$link: packaged"
done <<'TABLE'
_Kesto_Packages||//_Kesto_Packages/TGZ
_Kesto_Packages/TGZ/demo-1.0||//_Kesto_Packages/TGZ/demo-1.0
stage|KESTO_TEMPORARY_INSTALL_DIRECTORY=/stage/demo|/stage/demo
top|KESTO_TOPLEVEL_DIRECTORY=/top/TGZ|/top/TGZ
TABLE

rm -rf /_Kesto_Packages
"$K" --config cfg.plimo -G TGZ >out 2>err || fail "real directories: $(cat err)"
[ -f /demo-1.0.tar.gz ] || fail "no package: $(cat out)"
exit 0
EOF
sandbox_run inner.sh diff ls dirname
