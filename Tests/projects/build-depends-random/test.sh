# The differential test of the scanned dependencies, a short run of a few
# seeds side by side: random edits of a small project, each followed by
# builds of the kinds users run, every full build compared with a clean
# build of the same tree and followed by a make that does nothing
# (Tests/lib/depends-random.sh; Tests/depends-random runs it longer).
# Together the seeds reach every kind of edit and of build, a header
# removed, put back and changed among them, and a header given an older
# text before every object is built again for another cause.
. "$SRC/../../lib/depends.sh"
. "$SRC/../../lib/depends-random.sh"

random_case() {
  depends_random "$PWD/run" "$1" 12
}

run_cases random_case 190 224 232 235
exit 0
