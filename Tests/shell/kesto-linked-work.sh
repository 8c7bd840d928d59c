# A work directory that a symbolic link leads elsewhere: kesto stops with
# an error naming the link before it removes or writes anything, and the
# link's target keeps its files.
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
kesto_config cfg.plimo "$WORK/tree" </dev/null

# link PATH-BELOW-pkg | work directory named in the error
while IFS='|' read -r link dir; do
  rm -rf pkg target && mkdir -p target pkg/_Kesto_Packages &&
    echo keep >target/keep.txt || exit 1
  rmdir pkg/_Kesto_Packages
  mkdir -p "pkg/$(dirname "$link")" && ln -s "$WORK/target" "pkg/$link" || exit 1
  kesto_run --config cfg.plimo -G TGZ
  [ "$rc" = 1 ] || fail "$link: exit $rc"
  printf '%s\n' "Kesto Error: Cannot work in $WORK/pkg/$dir: $WORK/pkg/$link is a symbolic link" \
    "Kesto Error: Error when generating package: demo" | diff - err || fail "$link: messages"
  [ "$(ls -A target)" = keep.txt ] && [ "$(cat target/keep.txt)" = keep ] ||
    fail "$link: the target changed: $(ls -A target)"
  [ -e pkg/demo-1.0.tar.gz ] && fail "$link: packaged"
done <<TABLE
_Kesto_Packages|_Kesto_Packages/TGZ
_Kesto_Packages/TGZ|_Kesto_Packages/TGZ
_Kesto_Packages/TGZ/demo-1.0|_Kesto_Packages/TGZ/demo-1.0
TABLE

# Real directories left by an earlier run are cleaned and reused.
rm -rf pkg && mkdir -p pkg/_Kesto_Packages/TGZ/demo-1.0/old || exit 1
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] && [ -f pkg/demo-1.0.tar.gz ] || fail "real directories: $(cat err)"
[ -e pkg/_Kesto_Packages/TGZ/demo-1.0/old ] && fail "the earlier run's tree stayed"
exit 0
