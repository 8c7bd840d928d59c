# The CodeBlocks and Eclipse project files are well-formed XML whatever the
# names: markup characters, a carriage return and UTF-8 are written so that
# the file holds the name as it is; a name XML cannot hold (a control byte,
# a byte that is not UTF-8) is refused at generate, naming the file.
. "$SRC/../../lib/project.sh"
command -v xmllint >/dev/null || fail "xmllint is missing (package libxml2-utils)"
generators="CodeBlocks Eclipse\ CDT4"
mkdir "$WORK/s" && cd "$WORK/s" || exit 1
odd=$(printf 'a&<b>"c\047 d\re\303\251')
echo 'int main(void) { return 0; }' >main.c
echo 'int f(void) { return 1; }' >"$odd.c"
cat >PlimoLists.txt <<'T'
plimo_minimum_required(VERSION 2.8)
project(Names C)
file(GLOB sources ${PLIMO_CURRENT_SOURCE_DIR}/*.c)
add_executable(app ${sources})
T
for g in CodeBlocks "Eclipse CDT4"; do
  project_configure_dir "$WORK/s" "b-$g" -G "$g - Unix Makefiles"
  for f in Names.cbp .project .cproject; do
    [ -f "$f" ] || continue
    xmllint --noout "$f" || fail "$g: $f is not well-formed"
  done
done
cd "$WORK" || exit 1
python3 - "$WORK/s/$odd.c" "$WORK/b-CodeBlocks/Names.cbp" \
  "$WORK/b-Eclipse CDT4/.cproject" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
name, cbp, cproject = sys.argv[1:]
units = [u.get("filename") for u in ET.parse(cbp).getroot().iter("Unit")]
if name not in units:
    print("FAIL: CodeBlocks lacks %r: %r" % (name, units)); sys.exit(1)
obj = "[obj] " + name.rsplit("/", 1)[1].replace(" ", "_") + ".o"
targets = [t.get("name") for t in ET.parse(cproject).getroot().iter("target")]
if obj not in targets:
    print("FAIL: Eclipse lacks %r: %r" % (obj, targets)); sys.exit(1)
PY

# Names XML cannot hold, a source and a list file: each is an error naming
# it, and neither generator writes a file.
mkdir "$WORK/bad" && cd "$WORK/bad" || exit 1
ctl=$(printf 'a\001b') latin=$(printf 'caf\351') list=$(printf 'x\002.plimo')
echo 'int main(void) { return 0; }' >main.c
touch "$ctl.c" "$latin.c" "$list"
cat >PlimoLists.txt <<'T'
plimo_minimum_required(VERSION 2.8)
project(Bad C)
file(GLOB sources ${PLIMO_CURRENT_SOURCE_DIR}/*.c)
file(GLOB lists ${PLIMO_CURRENT_SOURCE_DIR}/x*.plimo)
include(${lists})
add_executable(app ${sources})
T
for g in CodeBlocks "Eclipse CDT4"; do
  case $g in
    CodeBlocks) files="A CodeBlocks project file" ;;
    *) files="An Eclipse project file" ;;
  esac
  mkdir "$WORK/bad-$g" && cd "$WORK/bad-$g" || exit 1
  "$PLIMO_BIN/plimo" -G "$g - Unix Makefiles" ../bad >log 2>&1 &&
    fail "$g: names accepted: $(cat log)"
  flat=$(tr '\n' ' ' <log | tr -s ' ')
  for e in "Target \"app\" has the file \"$WORK/bad/a\\x01b.c\", whose name holds the control byte 0x01. $files cannot hold it." \
    "Target \"app\" has the file \"$WORK/bad/caf\\xE9.c\", whose name holds the byte 0xE9, which is not UTF-8. $files cannot hold it." \
    "The list file \"$WORK/bad/x\\x02.plimo\" holds the control byte 0x02. $files cannot hold it."; do
    case $flat in
      *"$e"*) ;;
      *) fail "$g: no error: $e: $(cat log)" ;;
    esac
  done
  ls -A | grep -q 'cbp\|project\|^Makefile$' && fail "$g: wrote $(ls -A)"
done
exit 0
