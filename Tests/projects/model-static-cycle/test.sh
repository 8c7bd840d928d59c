# Mutually dependent static libraries link into a program.
. "$SRC/../../lib/project.sh"
project_configure
project_make
[ "$(./main)" = 4 ] || fail "main: $(./main)"
exit 0
