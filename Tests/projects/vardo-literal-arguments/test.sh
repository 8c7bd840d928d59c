# Test arguments reach each test as add_test received them, in both forms:
# the test list escapes backslashes, references and quotes.
. "$SRC/../../lib/project.sh"
project_configure
"$PLIMO_BIN/vardo" -V >vardo.log 2>&1 || fail "vardo: $(cat vardo.log)"
# The tests' own lines, the program found in PATH masked.
got=$(grep '^[0-9]*: ' vardo.log | grep -v ': Test timeout computed' |
  sed 's|^\([0-9]*: Test command: \)[^ ]*|\1SH|')
for n in 1 2; do
  printf '%s: Test command: SH "%s" "C:\\new\\table" "${X}" "$ENV{HOME}" "q"uote" "a;b" "c" "" "end\\"\n' "$n" "$SRC/argv.sh"
  printf "$n: %s\n" '[C:\new\table]' '[${X}]' '[$ENV{HOME}]' '[q"uote]' \
    '[a;b]' '[c]' '[]' '[end\]'
done >want
[ "$got" = "$(cat want)" ] || fail "test output:
$got
--- expected:
$(cat want)"
exit 0
