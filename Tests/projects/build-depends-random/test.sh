# The differential test of the scanned dependencies, a short run of a few
# seeds side by side: random edits of a small project, each followed by
# builds of the kinds users run, every full build compared with a clean
# build of the same tree and followed by a make that does nothing
# (Tests/lib/depends-random.sh; Tests/depends-random runs it longer).
# Together the seeds reach every kind of edit and of build, a header
# removed, put back and changed among them.  With an earlier depend step
# 104 and 107 built stale objects (a header in angle brackets put back and
# changed, a header changed under the subfolder's fast goal), and 101 and
# 184 most often scanned again after make clean.
. "$SRC/../../lib/depends.sh"
. "$SRC/../../lib/depends-random.sh"

random_case() {
  depends_random "$PWD/run" "$1" 12
}

run_cases random_case 101 104 107 184
exit 0
