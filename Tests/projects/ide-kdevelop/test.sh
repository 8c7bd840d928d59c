# KDevelop 3 project files: the file list, the session file, a new project
# file and a merge that keeps what the user changed.
. "$SRC/../../lib/project.sh"
cp -r "$SRC/src" "$WORK/s"
S=$WORK/s
# A build tree inside the source tree is blacklisted.
mkdir "$S/tree" && touch "$S/tree/PlimoCache.txt" "$S/added.txt"
project_configure_dir "$S" b -G KDevelop3
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
python3 -c 'import sys, xml.dom.minidom as m; [m.parse(f) for f in sys.argv[1:]]' \
  Hello.kdevelop Hello.kdevses || fail "files do not parse"
check "file list" "PlimoLists.txt
extra.txt
gui.c
gui.h
lib/PlimoLists.txt
lib/util.c
main.c" "$(cat Hello.kdevelop.filelist)"
grep -q "URL=\"file://$S/gui.c\"" Hello.kdevses || fail "session URL: $(cat Hello.kdevses)"
for line in "<primarylanguage>C++</primarylanguage>" \
  "<projectdirectory>$S</projectdirectory>" \
  "<filelistdirectory>$WORK/b</filelistdirectory>" \
  "<mainprogram>$WORK/b/hello</mainprogram>" \
  "<builddir>$WORK/b</builddir>" \
  "<language>C</language>" \
  "<path>tree</path>" \
  "<group pattern=\"PlimoLists.txt;*.plimo;extra.txt;\" name=\"Plimo\" />" \
  "<group pattern=\"*.c\" name=\"C Sources\" />"; do
  grep -qF "$line" Hello.kdevelop || fail "project file lacks $line"
done
grep -q '<language>Fortran</language>' Hello.kdevelop && fail "Fortran listed"
make="$(sed -n 's|.*<makebin>\(.*\) </makebin>|\1|p' Hello.kdevelop)"
[ -x "$make" ] || fail "make program: $make"
project_make hello

# The user's edits survive, the six replaced tags come back, the session
# file is left alone; files the user added stay while they exist.
printf 'added.txt\ngone.txt\n/abs/file.c\n' >>Hello.kdevelop.filelist
sed -e 's|<builddir>.*</builddir>|<builddir>/elsewhere</builddir>|' \
  -e 's|<author></author>|<author>Ada</author>|' Hello.kdevelop >edited
mv edited Hello.kdevelop
touch -d '2001-01-01 00:00' Hello.kdevses
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "second run: $(cat configure.log)"
grep -q '<author>Ada</author>' Hello.kdevelop || fail "user line lost"
grep -q '/elsewhere' Hello.kdevelop && fail "builddir not replaced"
check "builddir" "1" "$(grep -c "<builddir>$WORK/b</builddir>" Hello.kdevelop)"
check "projectdirectory" "1" "$(grep -c "<projectdirectory>$S</projectdirectory>" Hello.kdevelop)"
check "session time" "2001-01-01" "$(date -r Hello.kdevses +%F)"
check "second file list" "PlimoLists.txt
added.txt
extra.txt
gui.c
gui.h
lib/PlimoLists.txt
lib/util.c
main.c" "$(cat Hello.kdevelop.filelist)"

# No C source or header: the session opens nothing.
mkdir "$WORK/none" && echo 'project(Plain NONE)' >"$WORK/none/PlimoLists.txt"
project_configure_dir "$WORK/none" b2 -G "KDevelop3 - Unix Makefiles"
grep -q 'URL="file://" ' Plain.kdevses || fail "empty session URL: $(cat Plain.kdevses)"
grep -q '<primarylanguage>C++</primarylanguage>' Plain.kdevelop || fail "no-language primary"
grep -q '<secondaryLanguages>' Plain.kdevelop || fail "secondary block"
grep -q '<cppsupportpart>' Plain.kdevelop && fail "C-family block without C"
exit 0
