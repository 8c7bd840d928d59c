# Eclipse CDT4 project files: .project with its builder settings and linked
# resources in the build-tree layouts, the optional source .project, and
# .cproject with path entries, macros, include directories and targets.
. "$SRC/../../lib/project.sh"
cp -r "$SRC/src" "$WORK/s"
G="Eclipse CDT4 - Unix Makefiles"
check_files() { # directory
  python3 -c 'import sys, xml.dom.minidom as m; [m.parse(f) for f in sys.argv[1:]]' \
    "$1/.project" "$1/.cproject" || fail "$1: files do not parse"
}

# Out of source, outputs outside the build tree, a project named bin.
project_configure_dir "$WORK/s" b -G "$G" \
  -DEXECUTABLE_OUTPUT_PATH="$WORK/out/bin" -DLIBRARY_OUTPUT_PATH="$WORK/out/bin/"
check_files .
project_make hello util
[ -f "$WORK/s/.project" ] && fail "source .project without the option"

python3 - "$WORK/s" "$WORK/b" "$WORK/out/bin" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
s, b, out = sys.argv[1:]
def check(name, want, got):
    if want != got:
        print("FAIL: %s:\n  want %r\n  got  %r" % (name, want, got)); sys.exit(1)

project = ET.parse(b + "/.project").getroot()
check("name", "Hello@b", project.find("name").text)
args = project.find("buildSpec/buildCommand/arguments")
d = [(x.find("key").text, x.find("value").text or "")
     for x in args.findall("dictionary")]
check("dictionaries", 21, len(d))
make = d[5][1]
check("dictionary keys and values", [
    ("org.eclipse.cdt.make.core.cleanBuildTarget", "clean"),
    ("org.eclipse.cdt.make.core.enableCleanBuild", "true"),
    ("org.eclipse.cdt.make.core.append_environment", "true"),
    ("org.eclipse.cdt.make.core.stopOnError", "true"),
    ("org.eclipse.cdt.make.core.enabledIncrementalBuild", "true"),
    ("org.eclipse.cdt.make.core.build.command", make),
    ("org.eclipse.cdt.make.core.contents",
     "org.eclipse.cdt.make.core.activeConfigSettings"),
    ("org.eclipse.cdt.make.core.build.target.inc", "all"),
    ("org.eclipse.cdt.make.core.build.arguments", ""),
    ("org.eclipse.cdt.make.core.buildLocation", b),
    ("org.eclipse.cdt.make.core.useDefaultBuildCmd", "false"),
    ("org.eclipse.cdt.make.core.environment",
     "VERBOSE=1|PLIMO_NO_VERBOSE=1|"),
    ("org.eclipse.cdt.make.core.enableFullBuild", "true"),
    ("org.eclipse.cdt.make.core.build.target.auto", "all"),
    ("org.eclipse.cdt.make.core.enableAutoBuild", "false"),
    ("org.eclipse.cdt.make.core.build.target.clean", "clean"),
    ("org.eclipse.cdt.make.core.fullBuildTarget", "all"),
    ("org.eclipse.cdt.make.core.buildArguments", ""),
    ("org.eclipse.cdt.make.core.build.location", b),
    ("org.eclipse.cdt.make.core.autoBuildTarget", "all"),
    ("org.eclipse.cdt.core.errorOutputParser",
     "org.eclipse.cdt.core.MakeErrorParser;org.eclipse.cdt.core.GCCErrorParser;"
     "org.eclipse.cdt.core.GASErrorParser;org.eclipse.cdt.core.GLDErrorParser;"),
], d)
check("make program", True, make.endswith("make"))
links = [(l.find("name").text, l.find("location").text)
         for l in project.findall("linkedResources/link")]
check("links", [("[Source directory]", s), ("bin_", out)], links)

text = open(b + "/.cproject").read()
lines = text.split("\n")
check("head", ['<?xml version="1.0" encoding="UTF-8" standalone="no"?>',
               '<?fileVersion 4.0.0?>', '', '<cproject>'], lines[:4])
check("tail", ['<project id="Hello.null.1" name="Hello"/>',
               '</storageModule>', '</cproject>', ''], lines[-4:])
check("ELF parser", True,
      '<extension id="org.eclipse.cdt.core.ELF" point="org.eclipse.cdt.core.BinaryParser"/>' in lines)
c = ET.parse(b + "/.cproject").getroot()
entries = c.findall(".//storageModule[@moduleId='org.eclipse.cdt.core.pathentry']/pathentry")
kinds = lambda k: [e for e in entries if e.get("kind") == k]
check("src", ["[Source directory]"], [e.get("path") for e in kinds("src")])
check("out", [("[Source directory]/|**/PlimoFiles/", ""), (None, "bin_")],
      [(e.get("excluding"), e.get("path")) for e in kinds("out")])
macros = [(e.get("name"), e.get("value")) for e in kinds("mac")]
check("own macros", [("A", "B=C"), ("X", ""), ("Y", ""), ("Q", '<a&b>"'),
                     ("SHARED", "top"), ("LIBONLY", "")], macros[:6])
check("compiler macros", True, ("__GNUC__", macros and dict(macros).get("__GNUC__")) in macros[6:])
check("macro names once", len(macros), len(set(n for n, v in macros)))
incs = [e.get("include") for e in kinds("inc")]
check("own include first, once", [s + "/inc"], [i for i in incs if i.startswith(s)])
check("includes once", len(incs), len(set(incs)))
check("compiler includes", True, "/usr/include" in incs)
targets = [(t.get("name"), t.get("path"), t.find("buildTarget").text)
           for t in c.findall(".//buildTargets/target")]
check("targets", [
    (": Nightly", "", "Nightly"), ("[exe] hello", "", "hello"),
    ("[exe] hello/fast", "", "hello/fast"),
    (": rebuild_cache", "", "rebuild_cache"), (": all", "", "all"),
    (": clean", "", "clean"), ("[obj] main.o", "", "main.o"),
    ("[pre] main.i", "", "main.i"), ("[to asm] main.s", "", "main.s"),
    ("[lib] util", "lib", "util"), ("[lib] util/fast", "lib", "util/fast"),
    (": all", "lib", "all"), (": clean", "lib", "clean"),
    ("[obj] util.o", "lib", "util.o"), ("[pre] util.i", "lib", "util.i"),
    ("[to asm] util.s", "lib", "util.s"),
    (": all", "bin", "all"), (": clean", "bin", "clean")], targets)
PY

# The build type in the name, the source .project on request, a C macro
# list of odd length ignored and one with an empty value kept.
project_configure_dir "$WORK/s" b2 -G "$G" -DPLIMO_BUILD_TYPE=Release \
  -DECLIPSE_CDT4_GENERATE_SOURCE_PROJECT=ON \
  "-DPLIMO_ECLIPSE_C_SYSTEM_DEFINED_MACROS=M1;;M2;2"
check_files .
grep -q '<name>Hello-Release@b2</name>' .project || fail "name with build type"
grep -q '<name>Hello-Source@s</name>' "$WORK/s/.project" || fail "source .project"
grep -q 'name="M1" path="" value=""' .cproject || fail "macro with empty value"
grep -q '__GNUC__' .cproject && fail "compiler macros despite the cached list"
rm "$WORK/s/.project"
project_configure_dir "$WORK/s" b3 -G "$G" \
  "-DPLIMO_ECLIPSE_C_SYSTEM_DEFINED_MACROS=M1;1;M2"
grep -q 'name="M1"' .cproject && fail "odd macro list written"

# A build tree inside the source tree links no source directory.
project_configure_dir "$WORK/s" s/inner -G "$G"
check_files .
grep -q '<linkedResources>' .project || fail "inner: no linked resources"
grep -q 'Source directory' .project .cproject && fail "inner: source link"

# In source: no linked resources, no source project, only PlimoFiles out.
cp -r "$SRC/src" "$WORK/in"
cd "$WORK/in" || exit 1
"$PLIMO_BIN/plimo" -G "$G" -DECLIPSE_CDT4_GENERATE_SOURCE_PROJECT=ON . \
  >configure.log 2>&1 || fail "in-source configure: $(cat configure.log)"
check_files .
grep -q 'linkedResources' .project && fail "in-source: linked resources"
grep -q 'Hello-Source' .project && fail "in-source: source project"
grep -q '^<pathentry excluding="\*\*/PlimoFiles/" kind="out" path=""/>$' .cproject ||
  fail "in-source: output entry"
grep -q 'kind="src"' .cproject && fail "in-source: source entry"
exit 0
