# Test.xml read with python: measurements, attached files, cut and
# compressed output, and escaping.
. "$TESTS/lib/vardo.sh"

printf 'hello\n' >att.txt
printf 'keep\n' >att.txt_temp.tar.gz
printf 'PNGDATA' >image.png
: >empty.png
cat >gen.sh <<'T'
case $1 in
  tags)
    printf 'x<TolvaMeasurement name="a&b" type="text/string">1&amp;2</TolvaMeasurement>y\n'
    printf '<TolvaMeasurement type="text/string" name="cdata">\n<![CDATA[a]]>b\033c<&]]>\n</TolvaMeasurement>\n'
    printf '<TolvaMeasurement name="lone">v</TolvaMeasurement>\n'
    printf '<TolvaMeasurementFile name="img" type="image/png">image.png</TolvaMeasurementFile>\n'
    printf '<TolvaMeasurementFile type="image/png" name="none">missing.png</TolvaMeasurementFile>\n'
    printf '<TolvaMeasurementFile name="blank" type="image/png">empty.png</TolvaMeasurementFile>\n'
    printf 'tail<&\n' ;;
  long) i=0; while [ $i -lt 100 ]; do echo "line $i of the long output"; i=$((i+1)); done ;;
  fail) echo "it broke"; exit 2 ;;
esac
T
cat >VardoTestfile.plimo <<T
ADD_TEST(tags /bin/sh $WORK/gen.sh tags)
ADD_TEST(long /bin/sh $WORK/gen.sh long)
ADD_TEST(fail /bin/sh $WORK/gen.sh fail)
ADD_TEST(notrun $WORK/absent)
SET_TESTS_PROPERTIES(tags PROPERTIES MEASUREMENT "n&<=v<&" LABELS "l&1"
  ATTACHED_FILES $WORK/att.txt)
SET_TESTS_PROPERTIES(fail PROPERTIES ATTACHED_FILES $WORK/att.txt
  ATTACHED_FILES_ON_FAIL $WORK/nofile.txt)
T
"$vardo" -T Test --no-compress-output >out 2>err
[ $? = 8 ] || fail "exit not 8: $(cat err)"
xml=$(ls Testing/*/Test.xml)
python3 - "$xml" "$WORK" <<'PY' || exit 1
import base64, io, sys, tarfile, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
work = sys.argv[2]
def test(name):
    return [t for t in root.iter("Test") if t.find("Name") is not None
            and t.find("Name").text == name][0]
def measures(t):
    return {m.get("name"): m for m in t.iter("NamedMeasurement")}
def expect(what, want, got):
    if want != got:
        sys.exit("%s: expected %r, got %r" % (what, want, got))

tags = test("tags")
expect("status", "passed", tags.get("Status"))
m = measures(tags)
expect("tag value", "1&amp;2", m["a&b"].find("Value").text)
expect("cdata", "a]]>b[NON-XML-CHAR-0x1B]c<&", m["cdata"].find("Value").text)
expect("lone tag", None, m.get("lone"))
expect("file", b"PNGDATA", base64.b64decode(m["img"].find("Value").text.replace("\n", "")))
expect("missing file", "File missing.png not found", m["none"].find("Value").text)
expect("missing file kind", "text/string", m["none"].get("text"))
expect("empty file", "Image empty.png is empty", m["blank"].find("Value").text)
expect("empty file type", "text/string", m["blank"].get("type"))
expect("property", "v<&", m["n&<"].find("Value").text)
out = tags.find("Results/Measurement/Value").text
# Tags without "<" inside are cut out of the plain output.
expect("output", True, out.startswith("xy\n") and out.endswith("\n\n\n\ntail<&\n")
       and 'name="lone"' not in out)
expect("label", "l&1", tags.find("Labels/Label").text)
att = m["Attached File"]
expect("attached name", "att.txt", att.get("filename"))
data = base64.b64decode(att.find("Value").text.strip().rstrip("=") + "==")
with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as tar:
    member = tar.getmembers()[0]
    expect("attached content", b"hello\n", tar.extractfile(member).read())

long = test("long").find("Results/Measurement/Value").text
expect("cut", True, long.endswith("The rest of the test output was removed since it"
    " exceeds the threshold of 1024 bytes.\n"))
expect("cut size", True, len(long.split("...\n")[0]) <= 1024)

fail = test("fail")
expect("failed", "failed", fail.get("Status"))
fm = measures(fail)
expect("exit code", "Failed", fm["Exit Code"].find("Value").text)
expect("exit value", "2", fm["Exit Value"].find("Value").text)
files = [n.get("filename") for n in fail.iter("NamedMeasurement")
         if n.get("name") == "Attached File"]
expect("on fail", ["att.txt", "nofile.txt"], files)

notrun = test("notrun")
expect("not run", "notrun", notrun.get("Status"))
expect("not run output", "Unable to find executable: " + work + "/absent",
       notrun.find("Results/Measurement/Value").text)
expect("no exit code", None, measures(notrun).get("Exit Code"))
PY
check "beside file" "keep" "$(cat att.txt_temp.tar.gz)"
grep -q "^Error creating tar while attaching file: $WORK/nofile.txt$" err ||
  fail "tar error: $(cat err)"
ls Testing/Temporary | grep -q VardoAttach && fail "archive left behind"

# Compressed output carries the whole text, tags included.
cat >VardoTestfile.plimo <<T
ADD_TEST(long /bin/sh $WORK/gen.sh long)
T
# The server's version (1.8) allows compressed output.
mkdir -p www/api
printf '1.8' >www/api/getversion.php
python3 "$TESTS/helpers/dashboard-stub.py" --root www --log http.log \
  --port-file port >/dev/null 2>&1 &
stub=$!
trap 'kill $stub 2>/dev/null' EXIT
i=0
while [ ! -s port ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
"$vardo" -T Test --overwrite "DropSite=127.0.0.1:$(cat port)" >out 2>err ||
  fail "compressed: $(cat err)"
grep -q "^GET /api/getversion.php$" http.log || fail "no version query"
python3 - "$(ls Testing/*/Test.xml)" <<'PY' || exit 1
import base64, sys, zlib, xml.etree.ElementTree as ET
v = ET.parse(sys.argv[1]).getroot().find(".//Measurement/Value")
if v.get("compression") != "gzip" or v.get("encoding") != "base64":
    sys.exit("not compressed: %r" % v.attrib)
text = zlib.decompress(base64.b64decode(v.text.rstrip("=") + "=" * (-len(v.text.rstrip("=")) % 4))).decode()
if text.count("\n") != 100 or not text.startswith("line 0 of"):
    sys.exit("compressed text: %r" % text[:80])
PY
exit 0
