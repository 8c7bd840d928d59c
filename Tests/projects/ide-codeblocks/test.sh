# CodeBlocks project files beside the Makefiles: the top project with its
# targets and units, a sub-project without targets, names and paths that
# need escaping, and edit_cache only for an editor other than tplimo.
. "$SRC/../../lib/project.sh"
cp -r "$SRC/src" "$WORK/s&t"
project_configure_dir "$WORK/s&t" b -G "CodeBlocks - Unix Makefiles"
[ -f Hello.cbp ] || fail "no Hello.cbp"
[ -f "sub/R&D.cbp" ] || fail "no sub/R&D.cbp"
project_make hello util

python3 - "$WORK/s&t" "$WORK/b" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
s, b = sys.argv[1:]
def fail(msg):
    print("FAIL:", msg); sys.exit(1)
def check(name, want, got):
    if want != got:
        fail("%s:\n  want %r\n  got  %r" % (name, want, got))

text = open(b + "/Hello.cbp").read()
lines = text.split("\n")
check("header", ['<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>',
                 '<CodeBlocks_project_file>',
                 '   <FileVersion major="1" minor="6" />',
                 '   <Project>',
                 '      <Option title="Hello" />',
                 '      <Option makefile_is_custom="1" />',
                 '      <Option compiler="gcc" />'], lines[:7])
check("closing", ['   </Project>', '</CodeBlocks_project_file>', ''],
      lines[-3:])
root = ET.parse(b + "/Hello.cbp").getroot()
project = root.find("Project")
folders = project.find("Option[@virtualFolders]").get("virtualFolders")
check("own folders", True, folders.startswith("Plimo Files\\;")
      and "Plimo Files\\lib\\;" in folders and "Plimo Files\\sub\\;" in folders)

targets = project.find("Build").findall("Target")
titles = [t.get("title") for t in targets]
want = ["all", "Experimental", "MyContinuous", "Nightly", "hello",
        "hello/fast", "rebuild_cache", "util", "util/fast"]
check("targets", want, [t for t in titles if t in want])
for gone in ["NightlyStart", "ExperimentalBuild", "ContinuousX",
             "edit_cache"]:
    check("no " + gone, False, gone in titles)

def target(title):
    return targets[titles.index(title)]
for title in ["util", "util/fast"]:
    t = target(title)
    check(title + " type", "2", t.find("Option[@type]").get("type"))
    check(title + " dir", b + "/lib",
          t.find("Option[@working_dir]").get("working_dir"))
    check(title + " includes", [s + "/inc", s + "/lib"],
          [a.get("directory") for a in t.find("Compiler").findall("Add")])
    check(title + " output", b + "/lib/libutil.a",
          t.find("Option[@output]").get("output"))
hello = target("hello")
check("hello type", "1", hello.find("Option[@type]").get("type"))
commands = hello.find("MakeCommands")
makefile = ' -f "%s/Makefile"  VERBOSE=1 ' % b
build = commands.find("Build").get("command")
check("build command", makefile + "hello", build[build.index(" -f "):])
check("compile command", makefile + '"$file"',
      commands.find("CompileFile").get("command")[len(build) - len(makefile + "hello"):])
for kind in ["Clean", "DistClean"]:
    check(kind, build.replace("hello", "clean"),
          commands.find(kind).get("command"))
check("all type", "4", target("all").find("Option[@type]").get("type"))

units = [(u.get("filename"), [o.get("virtualFolder") for o in u.findall("Option")])
         for u in project.findall("Unit")]
sources = [u for u in units if not u[1]]
# The public header of util, and util.h once though it is both a source
# and a public header.
check("source units", [s + "/a.b.cpp", s + "/lib/util.cpp", s + "/main.c",
                       s + "/a.h", s + "/inc/util_api.h", s + "/lib/util.h",
                       s + "/notes.txt"],
      [u[0] for u in sources])
listed = [u for u in units if u[1] and "/Modules/" not in u[0]]
# sub belongs to both projects, and is listed once.
check("list file units",
      [(s + "/PlimoLists.txt", ["Plimo Files\\"]),
       (s + "/extra.plimo", ["Plimo Files\\"]),
       (s + "/lib/PlimoLists.txt", ["Plimo Files\\lib\\"]),
       (s + "/sub/PlimoLists.txt", ["Plimo Files\\sub\\"])], listed)
# Modules read for both languages, or by both projects, are there once,
# each by its own path.
import os
modules = [u[0] for u in units if "/Modules/" in u[0]]
check("a module file", True,
      any(m.endswith("/Modules/PlimoDetermineCompiler.plimo") for m in modules))
for u in units:
    check("no build-tree files", False, "PlimoFiles" in u[0])
    check("plain path", os.path.normpath(u[0]), u[0])
    check("listed once", 1, [v[0] for v in units].count(u[0]))

sub = ET.parse(b + "/sub/R&D.cbp").getroot().find("Project")
check("escaped title", "R&D", sub.find("Option[@title]").get("title"))
check("sub-project targets", ["all"],
      [t.get("title") for t in sub.find("Build").findall("Target")])
check("sub-project working dir", b + "/sub",
      sub.find("Build/Target/Option[@working_dir]").get("working_dir"))
PY

# Another editor than tplimo gets its edit_cache entry.
project_configure_dir "$WORK/s&t" b2 -G "CodeBlocks - Unix Makefiles" \
  -DPLIMO_EDIT_COMMAND=/usr/bin/myeditor
grep -q '<Target title="edit_cache">' Hello.cbp || fail "no edit_cache entry"

# The extra name alone is no generator.
mkdir "$WORK/b3" && cd "$WORK/b3" || exit 1
"$PLIMO_BIN/plimo" -G CodeBlocks "$WORK/s&t" >log 2>&1
[ $? = 1 ] || fail "-G CodeBlocks: $(cat log)"
grep -q 'Could not create named generator CodeBlocks' log || fail "message: $(cat log)"
exit 0
