# Output directories and names of targets.
. "$SRC/../../lib/project.sh"
project_configure
printf '%s\n%s\n' "$PWD/tool" "$PWD/bin/mytool" | diff - locations.txt ||
  fail "locations"
project_make
[ -x bin/mytool ] || fail "bin/mytool"
[ ! -e tool ] || fail "tool built in the old place"
[ -f lib/libmystatic.a ] || fail "lib/libmystatic.a"
[ -f libs/libsh.so ] || fail "libs/libsh.so"
exit 0
