# The memory check under valgrind and under stand-ins of Purify and
# BoundsChecker (not in Debian): defects by type in DynamicAnalysis.xml,
# one log file per test, and a missing program as not run.
. "$TESTS/lib/vardo.sh"
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }

cat >leak.c <<'T'
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv)
{
  char* p = malloc(10);
  p = 0;
  int x;
  if (argc > 1 && x) printf("%s\n", argv[1]);
  return p != 0;
}
T
gcc -g -O0 -o leak leak.c || fail "gcc"
cat >VardoTestfile.plimo <<T
ADD_TEST(leak $WORK/leak arg)
ADD_TEST(clean /bin/true)
ADD_TEST(gone $WORK/none)
T
# The ignore list of the memory check.
echo 'set(VARDO_CUSTOM_MEMCHECK_IGNORE clean)' >VardoCustom.plimo
"$vardo" -j3 -T MemCheck --overwrite MemoryCheckCommand=$WORK/missing \
  --overwrite ValgrindCommand="$(command -v valgrind)" >out 2>err
[ $? = 16 ] || fail "memcheck: exit not 16: $(cat out err)"
xml=$(ls Testing/*/DynamicAnalysis.xml)
python3 - "$xml" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
da = root.find("DynamicAnalysis")
def expect(what, want, got):
    if want != got:
        sys.exit("%s: expected %r, got %r" % (what, want, got))
expect("checker", "Valgrind", da.get("Checker"))
tests = {t.find("Name").text: t for t in da.findall("Test")}
expect("written", ["gone", "leak"], sorted(tests))
leak = {d.get("type"): d.text for d in tests["leak"].iter("Defect")}
expect("defects", {"Memory Leak": "1", "Uninitialized Memory Conditional": "1"}, leak)
log = ET.tostring(tests["leak"].find("Log"), encoding="unicode")
expect("marked", True, "<b>MLK</b> ==" in log and "<b>UMC</b> ==" in log)
cmd = tests["leak"].find("FullCommandLine").text
expect("defaults", True, '"--leak-check=yes"' in cmd and cmd.endswith('leak" "arg"'))
expect("not run", "notrun", tests["gone"].get("Status"))
expect("summary", ["Memory Leak", "Uninitialized Memory Conditional"],
       [d.get("Type") for d in da.find("DefectList")])
PY
grep -q "^Memory Leak - 1$" out || fail "console summary: $(cat out)"
grep -q "clean" out && fail "ignored test ran"

# Stand-ins: a path holding "purify" or "BC" writes the log it is given,
# then runs the rest.
mkdir -p tools/BC
cat >tools/purify-standin <<'T'
#!/bin/sh
log=${1#-log-file=}; shift
name=$(basename "$1")
printf '[W] MLK: Memory leak in %s\n[E] ABR: read\n[I] ZZZZ: what\nplain line\n' "$name" >"$log"
# Lines that look almost like reports count as plain lines.
printf '[W] \n[E] AB: short code\n[W]MLK: no blank\n[Q] MLK: other kind\n[W] MLK:\n' >>"$log"
exec "$@"
T
cat >tools/BC/checker <<'T'
#!/bin/sh
[ "$1" = /B ] && [ "$3" = /X ] && [ "$5" = /M ] || exit 99
: >"$2"
cat >"$4" <<X
<Report>
<Program TargetArgs="never read"
<Error ErrorCategory="Read Overrun" Where="$(basename "$6")"/>
<MemoryLeak Size="4"/>
<Error ErrorCategory="Allocation Conflict"/>
</Report>
X
shift 5
exec "$@"
T
chmod +x tools/purify-standin tools/BC/checker
cat >VardoTestfile.plimo <<'T'
ADD_TEST(one /bin/sleep 0.3)
ADD_TEST(two /bin/sleep 0.2)
T
rm VardoCustom.plimo
"$vardo" -j2 -T MemCheck --overwrite PurifyCommand=$WORK/tools/purify-standin >out 2>err
[ $? = 0 ] || fail "purify: $(cat out err)"
grep -q "^Unknown Purify memory fault: ZZZZ$" err || fail "unknown fault: $(cat err)"
python3 - "$(ls Testing/*/DynamicAnalysis.xml)" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
da = ET.parse(sys.argv[1]).getroot().find("DynamicAnalysis")
for t in da.findall("Test"):
    name = t.find("Name").text
    log = ET.tostring(t.find("Log"), encoding="unicode")
    # Each test reads its own report only.
    if log.count("Memory leak in") != 1 or ("in " + "sleep") not in log:
        sys.exit("log of %s: %r" % (name, log))
    defects = {d.get("type"): d.text for d in t.iter("Defect")}
    if defects != {"Memory Leak": "1", "Threading Problem": "1"}:
        sys.exit("defects of %s: %r" % (name, defects))
    if '"-log-file=' not in t.find("FullCommandLine").text:
        sys.exit("no log option")
PY
ls Testing/Temporary | grep -q "MemoryChecker" && fail "checker files left"

"$vardo" -T MemCheck --overwrite BoundsCheckerCommand=$WORK/tools/BC/checker >out 2>err
[ $? = 0 ] || fail "bounds checker: $(cat out err)"
python3 - "$(ls -t Testing/*/DynamicAnalysis.xml | head -1)" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
da = ET.parse(sys.argv[1]).getroot().find("DynamicAnalysis")
if da.get("Checker") != "BoundsChecker":
    sys.exit("checker %r" % da.get("Checker"))
t = da.findall("Test")[0]
defects = {d.get("type"): d.text for d in t.iter("Defect")}
want = {"Threading Problem": "1", "Memory Leak": "1", "Mismatched deallocation": "1"}
if defects != want:
    sys.exit("defects: %r" % defects)
if "ErrorCategory - Read Overrun" not in t.find("Log").text:
    sys.exit("report: %r" % t.find("Log").text)
PY
ls Testing/Temporary | grep -q "MemoryChecker" && fail "checker files left"

# No usable checker: the step fails before any test.
"$vardo" -T MemCheck >out 2>err
[ $? = 16 ] || fail "no checker: exit not 16"
grep -q "^Memory checker (MemoryCheckCommand) not set, or cannot find the specified program.$" err ||
  fail "no checker: $(cat err)"
exit 0
