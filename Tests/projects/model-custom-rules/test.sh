# Custom targets in and out of the default build, an appended rule, a
# post-build step and a working directory.
. "$SRC/../../lib/project.sh"
project_configure
project_make
[ -f always.stamp ] || fail "the ALL target did not run"
printf 'first\nsecond\n' | diff - gen.txt || fail "gen.txt"
[ -f post.stamp ] || fail "no post-build step"
[ -f work/here.stamp ] || fail "not run in the working directory"
[ "$(./hello)" = hello ] || fail "hello"
[ ! -f later.stamp ] || fail "a target outside the default build ran"
project_make later
[ -f later.stamp ] || fail "make later"
exit 0
