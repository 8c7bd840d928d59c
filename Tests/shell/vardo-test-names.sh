# Test names and labels reach the terminal with their control bytes
# escaped ("\x1B"), so that a name cannot retitle or recolour it; the
# result files keep the bytes as they are.
. "$TESTS/lib/vardo.sh"

esc=$(printf '\033')
bel=$(printf '\007')
name="t${esc}]0;owned${bel}x"
printf 'ADD_TEST("%s" false)\nSET_TESTS_PROPERTIES("%s" PROPERTIES LABELS "l%s[31m")\nADD_TEST(ok true)\n' \
  "$name" "$name" "$esc" >VardoTestfile.plimo
shown='t\x1B]0;owned\x07x'
controls() { LC_ALL=C grep -c "[$esc$bel]" "$@"; }

# the options | a line the output holds
while IFS='|' read -r options line; do
  "$vardo" $options >out 2>err
  [ "$(cat out err | controls)" = 0 ] || fail "$options: control bytes in: $(cat -v out err)"
  mask <out | grep -qxF "$line" || fail "$options: no line '$line' in: $(cat out)"
done <<TABLE
|    Start 1: $shown
|	  1 - $shown (Failed)
|l\x1B[31m    = T sec
-N|  Test #1: $shown
--print-labels|  l\x1B[31m
TABLE
# The name's field is as wide as what is shown.
"$vardo" >out 2>&1
grep -qF "1/2 Test #1: $shown ...............***Failed" out ||
  fail "field: $(cat out)"

"$vardo" -T Test --no-compress-output >out 2>err
grep -qxF "1/2 Testing: $name" Testing/Temporary/LastTest.log ||
  fail "log: $(cat -v Testing/Temporary/LastTest.log)"
grep -qxF "1:$name" Testing/Temporary/LastTestsFailed.log ||
  fail "failed list: $(cat -v Testing/Temporary/LastTestsFailed.log)"
got=$(xmlquery "$(ls Testing/*/Test.xml)" "root.find('Testing/Test/Name').text")
check "Test.xml name" "$(printf 't[NON-XML-CHAR-0x1B]]0;owned[NON-XML-CHAR-0x7]x')" "$got"
exit 0
