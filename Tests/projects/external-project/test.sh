# A superbuild: a plimo project from a local .tar.bz2 archive, an
# autotools-style one (configure script and Makefile) from a git tag, data
# from svn and from a zip fetched by a file:// URL, and a program linked
# against the first two.  A second make runs no step; changed arguments
# run their step and the later ones again; a wrong URL_MD5 fails the
# download; the module's documentation names what it reads.
. "$SRC/../../lib/project.sh"
export HOME=$WORK/home
mkdir "$HOME" archives repos

# The archives and repositories.
cp -r "$SRC/one" one-1.0 && tar cjf archives/one-1.0.tar.bz2 one-1.0 || fail "tar"
(cd "$SRC/extras" && zip -q "$WORK/archives/extras.zip" a.txt b.txt) || fail "zip"
git_q() { git -c user.name=maker -c user.email=maker@example.org "$@"; }
git init -q repos/two.git && cp "$SRC"/two/* repos/two.git/ && (
  cd repos/two.git && git_q add . && git_q commit -qm "First" && git_q tag v1 &&
  sed -i 's/return TWO_WORD;/return TWO_WORD "+v2";/' two.c &&
  git_q commit -qam "Second" && git_q tag v2) || fail "git"
svnadmin create repos/notes &&
  svn --non-interactive -q import -m "Notes" "$SRC/notes" "file://$WORK/repos/notes/trunk" ||
  fail "svn"
md5=$(md5sum archives/one-1.0.tar.bz2 | cut -d' ' -f1)

# The steps that make.log reports, as "<project> <step>" sorted.
steps() {
  sed -n "s/.*Performing \([a-z]*\) step for '\([a-z]*\)'.*/\2 \1/p" make.log |
    sort | tr '\n' ' ' | sed 's/ $//'
}
# The lines of make.log that say more than "Built target".
busy() { grep -v 'Built target' make.log | grep -v '^-- \(Configuring\|Generating\) done' |
  grep -v '^-- Build files have been written'; }

project_configure -DARCHIVES="$WORK/archives" -DREPOS="$WORK/repos" \
  -DONE_MD5=$md5 -DONE_WORD=hello -DTWO_TAG=v1
B=$WORK/build
check properties "$B/one-prefix/src/one
$B/one-prefix/src/one-build
$B/one-prefix/src/one-stamp
$B/one-prefix/tmp
$B/one-prefix/src
$WORK/archives/one-1.0.tar.bz2
[]
$B/two-prefix" "$(cat properties.txt)"

# The step target runs the project up to its configure step.
project_make one-configure
check "one-configure" "one configure one download one patch one update" "$(steps)"
[ -f one-prefix/src/one-build/PlimoCache.txt ] && [ ! -e one-prefix/src/one-stamp/one-build ] ||
  fail "one-configure: $(ls one-prefix/src/one-stamp)"

project_make -j3
grep -i jobserver make.raw */src/*-stamp/*.log && fail "the jobs of make are not shared"
check app 'hello/a+b $(c)/patched two-word' "$(./app)"
[ -f one-prefix/lib/libone.a ] && [ -f one-prefix/include/one.h ] &&
  [ -f two-prefix/lib/libtwo.a ] && [ -f one-prefix/src/one-stamp/one-done ] &&
  [ -f two-prefix/src/two/config.mk ] && [ ! -e two-prefix/src/two-build ] ||
  fail "layout: $(find . -name '*-prefix' -prune -o -print | head -n 30)"
check notes "staged notes" "$(cat notes-prefix/notes.txt)"
[ -d notes-prefix/record ] || fail "the step of the project's own did not run"
check notes-build "staged notes" "$(cat notes-build/built.txt)"
check extras "extra a
extra b" "$(cat tree/src/extras/a.txt extras-installed/b.txt)"
# The test step of one runs between build and install, the one of notes
# after install (it compares the installed file).
sed -n "s/.*Performing \([a-z]*\) step for 'one'.*/\1/p" make.log | tr '\n' ' ' >order
check "one's steps" "build test install " "$(cat order)"
grep -q "1/1 Test #1: header" make.log || fail "one's test: $(cat make.log)"
[ -f notes-prefix/src/notes-stamp/notes-test ] || fail "notes: no test step"
# Logged steps: their output is in the stamp directory, and make says so.
stamp=$B/two-prefix/src/two-stamp
for s in configure build; do
  grep -q "^-- The $s step of 'two' is logged in $stamp/two-$s-out.log and $stamp/two-$s-err.log\$" make.log ||
    fail "no word of the $s log: $(cat make.log)"
done
grep -qx "configure: word two-word, one in $B/one-prefix" "$stamp/two-configure-out.log" ||
  fail "configure log: $(cat "$stamp"/two-configure-*.log)"
grep -q "configure: word" make.log && fail "the logged output is in make's"
grep -q '^cc .*two\.c' "$stamp/two-build-out.log" || fail "build log: $(cat "$stamp"/two-build-*.log)"
grep -qx -- "-- Downloading file://$WORK/archives/extras.zip" \
  tree/src/extras-stamp/extras-download-out.log || fail "download log"

# A second make runs nothing, nor does one after plimo ran again.
project_make
check "second make" "" "$(busy)"
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
project_make
check "make after a new configure" "" "$(busy)"

# A changed PLIMO_ARGS runs one's configure step and those after it; two
# depends on one and runs again from its configure step.
"$PLIMO_BIN/plimo" -DONE_WORD=bye . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
project_make
check "new PLIMO_ARGS" "one build one configure one install one test two build two configure two install" "$(steps)"
check "app after new PLIMO_ARGS" 'bye/a+b $(c)/patched two-word' "$(./app)"

# A changed command.
"$PLIMO_BIN/plimo" -DTWO_OPTION=--word-file="$SRC/other-word.txt" . >configure.log 2>&1 ||
  fail "configure: $(cat configure.log)"
project_make
check "new command" "two build two configure two install" "$(steps)"
check "app after a new command" 'bye/a+b $(c)/patched other-word' "$(./app)"

# Another tag fetches the sources again.
"$PLIMO_BIN/plimo" -DTWO_TAG=v2 . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
project_make
check "new tag" "two build two configure two download two install two patch two update" "$(steps)"
check "app of the new tag" 'bye/a+b $(c)/patched other-word+v2' "$(./app)"
project_make
check "make after the new tag" "" "$(busy)"

# A wrong URL_MD5 fails the download step, whenever make runs, and keeps
# the sources.
bad=0123456789abcdef0123456789abcdef
"$PLIMO_BIN/plimo" -DONE_MD5=$bad . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
for run in 1 2; do
  make >make.raw 2>&1 && fail "make $run with a wrong URL_MD5 passed"
  tr -s ' \n' '  ' <make.raw >joined
  grep -qF "The MD5 sum of $WORK/archives/one-1.0.tar.bz2 is \"$md5\", but URL_MD5 of 'one' expects \"$bad\"." joined ||
    fail "mismatch $run: $(cat make.raw)"
done
[ -f one-prefix/src/one/PlimoLists.txt ] || fail "the sources went with the wrong sum"

# Errors of the arguments, each in a project of its own.
errors() { # CALL EXPECTED
  mkdir -p "$WORK/err/src" && cd "$WORK/err" || exit 1
  printf 'project(e NONE)\ninclude(ExternalProject)\n%s\n' "$1" >src/PlimoLists.txt
  rm -rf bin && mkdir bin && cd bin || exit 1
  "$PLIMO_BIN/plimo" ../src >out.txt 2>&1 && fail "configured: $1"
  got=$(sed -n '/^Plimo Error at/,/^Call Stack/p' out.txt | sed '1d;$d' | tr -s ' \n' '  ' | sed 's/^ //;s/ $//')
  check "$1" "$2" "$got"
}
errors 'ExternalProject_Add(x)' \
  'ExternalProject_Add(x): no sources: give SOURCE_DIR, URL, GIT_REPOSITORY, SVN_REPOSITORY or DOWNLOAD_COMMAND.'
errors 'ExternalProject_Add(x URL a.tgz GIT_REPOSITORY r)' \
  'ExternalProject_Add(x): give only one of URL, GIT_REPOSITORY.'
errors 'ExternalProject_Add(x frob SOURCE_DIR s)' \
  'ExternalProject_Add(x): "frob" is not an option.'
errors 'ExternalProject_Add(x SOURCE_DIR s t)' \
  'ExternalProject_Add(x): SOURCE_DIR takes one value, not "t" as well.'
errors 'ExternalProject_Add(x URL /a/b.rar)' \
  'ExternalProject_Add(x): the URL /a/b.rar names no folder and no .tar, .tar.gz, .tgz, .tar.bz2, .tbz2 or .zip archive.'
errors 'ExternalProject_Add(x URL /a/b.zip URL_MD5 1234)' \
  'ExternalProject_Add(x): URL_MD5 "1234" is not 32 hexadecimal digits.'
errors 'ExternalProject_Add(x SOURCE_DIR s GIT_TAG v1)' \
  'ExternalProject_Add(x): GIT_TAG needs GIT_REPOSITORY.'
errors 'ExternalProject_Add(x SOURCE_DIR s SVN_REVISION 2)' \
  'ExternalProject_Add(x): SVN_REVISION needs SVN_REPOSITORY.'
errors 'file(MAKE_DIRECTORY ${PLIMO_BINARY_DIR}/s/in)
ExternalProject_Add(x URL ${PLIMO_BINARY_DIR}/s/in SOURCE_DIR ${PLIMO_BINARY_DIR}/s)' \
  "ExternalProject_Add(x): the folder $WORK/err/bin/s/in and SOURCE_DIR $WORK/err/bin/s lie one inside the other."
errors 'file(MAKE_DIRECTORY ${PLIMO_BINARY_DIR}/s)
ExternalProject_Add(x URL ${PLIMO_BINARY_DIR} SOURCE_DIR ${PLIMO_BINARY_DIR}/s)' \
  "ExternalProject_Add(x): the folder $WORK/err/bin and SOURCE_DIR $WORK/err/bin/s lie one inside the other."
errors 'ExternalProject_Add(x GIT_REPOSITORY r GIT_TAG --upload-pack=y)' \
  'ExternalProject_Add(x): GIT_TAG "--upload-pack=y" is no name of a commit.'
errors 'ExternalProject_Add(x URL /a/b.zip SOURCE_DIR ..)' \
  "ExternalProject_Add(x): the download would replace SOURCE_DIR $WORK/err, which holds $WORK/err/src."
# Folders as they are on disk: through l -> . the SOURCE_DIR is the
# project's own sources; alias -> real names one folder twice.
ln -s . "$WORK/err/l" && mkdir -p "$WORK/err/real/top" && ln -s real "$WORK/err/alias" ||
  fail "links"
errors 'ExternalProject_Add(x URL /a/b.zip SOURCE_DIR ${PLIMO_SOURCE_DIR}/../l/src)' \
  "ExternalProject_Add(x): the download would replace SOURCE_DIR $WORK/err/l/src, which holds $WORK/err/src."
[ -f "$WORK/err/src/PlimoLists.txt" ] || fail "the sources went: $(ls -la "$WORK/err/src")"
errors 'ExternalProject_Add(x URL ${PLIMO_SOURCE_DIR}/../alias/top SOURCE_DIR ${PLIMO_SOURCE_DIR}/../real/top/sub)' \
  "ExternalProject_Add(x): the folder $WORK/err/alias/top and SOURCE_DIR $WORK/err/real/top/sub lie one inside the other."
errors 'ExternalProject_Add(x URL ${PLIMO_SOURCE_DIR}/../real/top SOURCE_DIR ${PLIMO_SOURCE_DIR}/../alias/top/new/sub)' \
  "ExternalProject_Add(x): the folder $WORK/err/real/top and SOURCE_DIR $WORK/err/alias/top/new/sub lie one inside the other."
errors 'ExternalProject_Add(x URL http://u:pw@h/a.tgz "http://u:p w/x@h/b.tgz")' \
  'ExternalProject_Add(x): URL takes one value, not "http://u:******@h/b.tgz" as well.'
errors 'ExternalProject_Add(x SOURCE_DIR s PLIMO_CACHE_ARGS -DA)' \
  'ExternalProject_Add(x): PLIMO_CACHE_ARGS entry "-DA" is not -D<var>[:<type>]=<value>.'
errors 'ExternalProject_Add(x SOURCE_DIR s)
ExternalProject_Add_Step(x late DEPENDEES nothing)' \
  'ExternalProject_Add_Step(x late): x has no step "nothing".'
errors 'ExternalProject_Add_Step(y late)' \
  'ExternalProject_Add_Step: "y" is not an external project.'
errors 'ExternalProject_Add(x SOURCE_DIR s)
ExternalProject_Get_Property(x URL)' \
  'ExternalProject_Get_Property(x): no property "URL".'

# An archive from the network without its sum draws a warning.
mkdir "$WORK/remote" && cd "$WORK/remote" || exit 1
printf 'project(r NONE)\ninclude(ExternalProject)\n%s\n' \
  'ExternalProject_Add(r URL http://example.org/r.tgz)' >PlimoLists.txt
"$PLIMO_BIN/plimo" . >out.txt 2>&1 || fail "remote: $(cat out.txt)"
tr -s ' \n' '  ' <out.txt | grep -qF 'ExternalProject_Add(r): the archive http://example.org/r.tgz is built unchecked; give its URL_MD5.' ||
  fail "no warning: $(cat out.txt)"

# The documentation names every option and every variable the module reads.
module=$SRC/../../../Modules/ExternalProject.plimo
"$PLIMO_BIN/plimo" --help-module ExternalProject >doc.txt 2>&1 || fail "--help-module: $(cat doc.txt)"
words=$(sed -n '/^# ORDER EP KEYWORDS/,/^$/p' "$module" | grep -v '^#' |
  sed 's/set(_ep_[a-z_]* //; s/)//')
vars=$(sed '1,/^$/d' "$module" | grep -oE '\$\{(PLIMO|GIT|Subversion)_[A-Za-z_]+\}' |
  tr -d '${}' | grep -v '^PLIMO_MATCH_' | sort -u)
[ -n "$words" ] && [ -n "$vars" ] || fail "no keywords or variables found in $module"
for w in $words $vars; do
  grep -qw -- "$w" doc.txt || fail "the documentation lacks $w"
done
exit 0
