# Rules found by the files their targets name: rules declared after the
# target, two outputs of one file name told apart by their directories,
# and two rules for one output, of which the first carrier in the directory
# wins.
. "$SRC/../../lib/project.sh"
project_configure
project_make -j4
[ "$(./app)" = "1 2 3" ] || fail "app: $(./app)"
[ ! -f one/level.h ] || fail "the rule of one/level.h ran"
exit 0
