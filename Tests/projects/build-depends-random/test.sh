# The differential test of the scanned dependencies, a short run of a few
# seeds: random edits of a small project, each followed by builds of the
# kinds users run, every full build compared with a clean build of the
# same tree (Tests/lib/depends-random.sh; Tests/depends-random runs it
# longer).  Each seed here found a stale build in an earlier version: a
# header removed that no list named, a copied header older than its
# object, an include added to a header under prog/fast.
. "$SRC/../../lib/depends-random.sh"
for seed in 42 55 121; do
  depends_random "$WORK/run" "$seed" 8 || exit 1
done
exit 0
