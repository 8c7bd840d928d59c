# A custom command whose program is an executable target, built in
# parallel.
. "$SRC/../../lib/project.sh"
project_configure
project_make -j4
[ -x tools/gen ] || fail "gen was not built into tools/"
[ "$(./app)" = 7 ] || fail "app: $(./app)"
exit 0
