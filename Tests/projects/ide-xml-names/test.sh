# The CodeBlocks, Eclipse and KDevelop project files are well-formed XML
# whatever the names: markup characters, a carriage return and UTF-8 are
# written so that the file holds the name as it is, and every folder the
# files name exists after the build.  A file that would hold a name XML
# cannot hold (a control byte, a byte that is not UTF-8), wherever the name
# comes from, is not written: the generator names the name and fails.
. "$SRC/../../lib/project.sh"
command -v xmllint >/dev/null || fail "xmllint is missing (package libxml2-utils)"

# well_formed DIR: every project file in DIR is well-formed XML.
well_formed() {
  for f in "$1"/*.cbp "$1"/.project "$1"/.cproject "$1"/*.kdevelop \
    "$1"/*.kdevses; do
    [ -f "$f" ] || continue
    xmllint --noout "$f" || fail "$f is not well-formed"
  done
}

# expect_errors LOG MESSAGE...: the log holds each message, line breaks
# taken as blanks.
expect_errors() {
  _flat=$(tr '\n' ' ' <"$1" | tr -s ' ')
  shift
  for _e in "$@"; do
    case $_flat in
      *"$_e"*) ;;
      *) fail "no error: $_e: $(cat "$log")" ;;
    esac
  done
}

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
for g in CodeBlocks "Eclipse CDT4" KDevelop3; do
  project_configure_dir "$WORK/s" "b-$g" -G "$g - Unix Makefiles" \
    "-DPLIMO_RUNTIME_OUTPUT_DIRECTORY=$WORK/o&<'$g$(printf '\303\251')"
  project_make
  well_formed .
done
cd "$WORK" || exit 1
python3 - "$WORK/s/$odd.c" "$WORK/b-CodeBlocks/Names.cbp" \
  "$WORK/b-Eclipse CDT4/.project" "$WORK/b-Eclipse CDT4/.cproject" <<'PY' || exit 1
import os, sys, xml.etree.ElementTree as ET
name, cbp, project, cproject = sys.argv[1:]
cb = ET.parse(cbp).getroot()
units = [u.get("filename") for u in cb.iter("Unit")]
if name not in units:
    print("FAIL: CodeBlocks lacks %r: %r" % (name, units)); sys.exit(1)
obj = "[obj] " + name.rsplit("/", 1)[1].replace(" ", "_") + ".o"
targets = [t.get("name") for t in ET.parse(cproject).getroot().iter("target")]
if obj not in targets:
    print("FAIL: Eclipse lacks %r: %r" % (obj, targets)); sys.exit(1)
folders = [o.get("working_dir") for o in cb.iter("Option") if o.get("working_dir")]
folders += [os.path.dirname(o.get("output")) for o in cb.iter("Option")
            if o.get("output")]
folders += [l.text for l in ET.parse(project).getroot().iter("location")]
if not any(f.endswith("CodeBlocks\u00e9") for f in folders):
    print("FAIL: no output directory in %r" % folders); sys.exit(1)
for f in folders:
    if not os.path.isdir(f):
        print("FAIL: no folder %r" % f); sys.exit(1)
PY

# refused NAME GENERATOR SOURCE FILES: configures SOURCE with the generator
# into $WORK/NAME, which must fail; none of the FILES is written there, the
# other project files are well-formed.
refused() {
  mkdir "$WORK/$1" && cd "$WORK/$1" || exit 1
  log=$WORK/$1/log
  "$PLIMO_BIN/plimo" -G "$2 - Unix Makefiles" "$3" >log 2>&1 &&
    fail "$1: names accepted: $(cat log)"
  for f in $4; do
    [ -e "$f" ] && fail "$1: wrote $f"
  done
  well_formed .
}

# Names of sources and list files.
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
refused bad-cb CodeBlocks "$WORK/bad" Bad.cbp
expect_errors log \
  "Target \"app\" has the file \"$WORK/bad/a\\x01b.c\", whose name holds the control byte 0x01. A CodeBlocks project file cannot hold it." \
  "Target \"app\" has the file \"$WORK/bad/caf\\xE9.c\", whose name holds the byte 0xE9, which is not UTF-8. A CodeBlocks project file cannot hold it." \
  "The list file \"$WORK/bad/x\\x02.plimo\" holds the control byte 0x02. A CodeBlocks project file cannot hold it."
# Eclipse lists the object rules of the sources, not the list files.
refused bad-eclipse "Eclipse CDT4" "$WORK/bad" .cproject
expect_errors log \
  "The make target \"a\\x01b.c.o\" holds the control byte 0x01. An Eclipse project file cannot hold it." \
  "The make target \"caf\\xE9.c.o\" holds the byte 0xE9, which is not UTF-8. An Eclipse project file cannot hold it."
grep -q 'x\\x02\|c\.i"\|c\.s"' log && fail "bad-eclipse: $(cat log)"

# Output directories, of a directory and of a target.
mkdir "$WORK/out" && cd "$WORK/out" || exit 1
echo 'int main(void) { return 0; }' >main.c
echo 'int f(void) { return 1; }' >f.c
cat >PlimoLists.txt <<T
plimo_minimum_required(VERSION 2.8)
project(Out C)
set(PLIMO_RUNTIME_OUTPUT_DIRECTORY "$WORK/$(printf 'bin\001')")
set(LIBRARY_OUTPUT_PATH "$WORK/$(printf 'lib\351')")
add_executable(app main.c)
add_executable(tool main.c)
set_target_properties(tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$WORK/$(printf 'tool\351')")
add_library(util SHARED f.c)
T
refused out-cb CodeBlocks "$WORK/out" Out.cbp
expect_errors log \
  "Target \"app\" has the output directory \"$WORK/bin\\x01\", whose name holds the control byte 0x01. A CodeBlocks project file cannot hold it." \
  "Target \"app\" has the output file \"$WORK/bin\\x01/app\", whose name holds the control byte 0x01." \
  "Target \"tool\" has the output file \"$WORK/tool\\xE9/tool\", whose name holds the byte 0xE9, which is not UTF-8." \
  "Target \"util\" has the output file \"$WORK/lib\\xE9/libutil.so\", whose name holds the byte 0xE9, which is not UTF-8."
refused out-eclipse "Eclipse CDT4" "$WORK/out" ".project .cproject"
expect_errors log \
  "The directory \"$WORK/bin\\x01\" holds the control byte 0x01. An Eclipse project file cannot hold it." \
  "The directory \"$WORK/lib\\xE9\" holds the byte 0xE9, which is not UTF-8. An Eclipse project file cannot hold it."
refused out-kdevelop KDevelop3 "$WORK/out" "Out.kdevelop Out.kdevses"
expect_errors log \
  "The executable \"$WORK/bin\\x01/app\" holds the control byte 0x01. A KDevelop project file cannot hold it."
exit 0
