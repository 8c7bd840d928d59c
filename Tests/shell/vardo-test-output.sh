# A test that writes much, also in one line: vardo keeps in memory only
# what Test.xml needs and streams the rest to the log, and what follows the
# kept part still counts for the pass and fail expressions, the
# measurements and the full-output marker.
. "$TESTS/lib/vardo.sh"
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (package time)"

# gen.sh MB [LAST]: MB megabytes of 99-character lines, then the line LAST.
cat >gen.sh <<'T'
#!/bin/sh
head -c $(($1 * 1048576)) /dev/zero | tr '\0' x | fold -w 99
echo
[ -n "$2" ] && printf '%s\n' "$2"
exit 0
T
# line.sh MB: one line of MB megabytes, then a short one.
cat >line.sh <<'T'
#!/bin/sh
head -c $(($1 * 1048576)) /dev/zero | tr '\0' y
printf '\nafter the line\n'
T
chmod +x gen.sh line.sh
cat >VardoTestfile.plimo <<T
ADD_TEST(small $WORK/gen.sh 0)
ADD_TEST(big $WORK/gen.sh 32)
ADD_TEST(pass $WORK/gen.sh 3 "the end came")
SET_TESTS_PROPERTIES(pass PROPERTIES PASS_REGULAR_EXPRESSION "end came")
ADD_TEST(fail $WORK/gen.sh 3 BROKEN)
SET_TESTS_PROPERTIES(fail PROPERTIES FAIL_REGULAR_EXPRESSION BROKEN)
ADD_TEST(measure $WORK/gen.sh 3 "a<TolvaMeasurement name=\\"m\\" type=\\"numeric/double\\">42</TolvaMeasurement>b")
ADD_TEST(full $WORK/gen.sh 3 VARDO_FULL_OUTPUT)
ADD_TEST(straddle $WORK/straddle.sh)
ADD_TEST(line $WORK/line.sh 32)
SET_TESTS_PROPERTIES(line PROPERTIES PASS_REGULAR_EXPRESSION "^after the line$")
T
# A measurement that opens in the kept part and closes in the spooled one:
# the kept part holds the larger limit (300 KB) and 1 MB.
cat >straddle.sh <<'T'
#!/bin/sh
head -c $((13540 * 99)) /dev/zero | tr '\0' x | fold -w 99
echo
echo '<TolvaMeasurement name="s" type="text/string">'
head -c 2000 /dev/zero | tr '\0' v
echo
echo '</TolvaMeasurement>'
T
chmod +x straddle.sh
# 32 MB of output, in lines or in one, once cost several times that in
# memory; now the peak grows by less than half the output's size.  (Freed memory is given back
# at once under the address sanitizer, so that it measures the same.)
peak() { # test-name: the peak memory of vardo running it, in KB
  /usr/bin/time -o rss -f %M \
    env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" \
    "$vardo" -R "^$1\$" >out 2>err || fail "$1: $(cat out err)"
  tail -1 rss
}
small=$(peak small) && big=$(peak big) && line=$(peak line) || exit 1
[ $((big - small)) -lt 16000 ] || fail "peak memory $small KB, with 32 MB $big KB"
[ $((line - small)) -lt 16000 ] ||
  fail "peak memory $small KB, with a line of 32 MB $line KB"
"$vardo" -T Test --no-compress-output >out 2>err
[ $? = 8 ] || fail "exit not 8: $(cat out err)"

log=$(ls Testing/Temporary/LastTest_*.log)
[ "$(grep -c '^x\{99\}$' "$log")" = $((32 * 1048576 / 99 + 4 * 3 * 1048576 / 99 + 13540)) ] ||
  fail "the log lost output"
grep -A1 "^the end came$" "$log" | grep -qx "<end of output>" || fail "log: no end"
# The long line is whole in the log, followed by the next one.
python3 - "$log" <<'PY' || exit 1
import sys
lines = open(sys.argv[1], "rb").read().split(b"\n")
at = [i for i, l in enumerate(lines) if l[:1] == b"y" and l.strip(b"y") == b""]
if [len(lines[i]) for i in at] != [32 * 1048576] or lines[at[0] + 1] != b"after the line":
    sys.exit("the log lost the long line: %r" % [len(lines[i]) for i in at])
PY
xml=$(ls Testing/*/Test.xml)
python3 - "$xml" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
tests = {t.find("Name").text: t for t in root.iter("Test") if t.find("Name") is not None}
def expect(what, want, got):
    if want != got:
        sys.exit("%s: expected %r, got %r" % (what, want, got))
def output(name):
    return tests[name].find("Results/Measurement/Value").text or ""
def measure(name, what):
    for m in tests[name].iter("NamedMeasurement"):
        if m.get("name") == what:
            return m.find("Value").text
status = {n: t.get("Status") for n, t in tests.items()}
expect("status", {"small": "passed", "big": "passed", "pass": "passed", "fail": "failed",
                  "measure": "passed", "full": "passed", "straddle": "passed",
                  "line": "passed"}, status)
for name in "big", "line":
    expect("cut", True, output(name).endswith(
        "...\nThe rest of the test output was removed since it exceeds the threshold of 1024 bytes.\n"))
    expect("kept", True, len(output(name)) < 2000)
expect("kept of the line", "y" * 1024, output("line")[:1024])
expect("pass reason", True, measure("pass", "Pass Reason").startswith(
    "Required regular expression found."))
expect("fail reason", "Error regular expression found in output. Regex=[BROKEN]",
       measure("fail", "Fail Reason"))
expect("measurement", "42", measure("measure", "m"))
cut = (measure("straddle", "s") or "").strip()
expect("measurement across the cut", (2000, ""), (len(cut), cut.strip("v")))
n = 3 * 1048576
expect("full", n // 99 * 100 + n % 99 + 1 + len("VARDO_FULL_OUTPUT\n"),
       len(output("full")))
PY
exit 0
