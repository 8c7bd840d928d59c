# Names and arguments that the shell and make read as syntax: a source
# xq?.c beside xq1.c, sources named ~x.c and x\n.c, a library name with
# a blank, arguments holding a line break, shell patterns, "$", "#" or a
# carriage return, and target names make cannot write as rule names.
. "$SRC/../../lib/project.sh"
cp "$SRC/PlimoLists.txt" "$SRC/main.c" "$SRC/xq1.c" "$SRC/argv.sh" "$WORK"
echo 'int two(void) { return 2; }' >"$WORK/xq?.c"
echo 'int three(void) { return 3; }' >"$WORK/~x.c"
echo 'int four(void) { return 4; }' >"$WORK/x\n.c"
echo 'int five(void) { return 5; }' >"$WORK/words.c"
SRC=$WORK
project_configure
# Files the patterns would match in the directory the commands run in.
touch a1 b c
project_make
./app || fail "app: a source compiled as the wrong file: $(cat make.log)"
want='one
	touch pwned
xq?.c a* [b] ~ {c,d} !'
[ "$(cat args.txt)" = "$want" ] || fail "arguments: $(cat args.txt)"
# Old style splits at the tab, as it always has.
[ "$(cat old.txt)" = "old
 touch pwned" ] || fail "old style: $(cat old.txt)"
find "$WORK" -name pwned | grep -q . && fail "a line break ran a command"
cr=$(printf '\r')
[ "$(cat words.txt)" = "[\$HOME]
[a#b]
[#c]
[x\$\$y]
[make]
[d e]
[c$cr]" ] || fail "words: $(cat -A words.txt)"
[ "$(cat oldwords.txt)" = "[\$HOME]
[x\$\$y]
[a#b]
[make]
[c$cr]" ] || fail "old-style words: $(cat -A oldwords.txt)"
# Rule messages are printed as written, whichever quotes they are
# written in.
grep -qF 'Writing $HOME a#b x$$y "q" *.c [b] ~ {c,d} \ ; & % ! `e`' make.log ||
  fail "comment: $(cat make.log)"
grep -qF "It's old: \$HOME x\$\$y *.c" make.log || fail "comment with a quote: $(cat make.log)"
# A second build reads the same rules: nothing to do, no warning.
project_make
grep -q warning make.log && fail "second build: $(cat make.log)"
[ "$(cat make.log)" = "[ 10%] Built target two words
[ 60%] Built target app
[100%] Built target args" ] || fail "second build: $(cat make.log)"

# Names refused at the command, one error each: make reads their
# characters as syntax (a carriage return at the end of a line it drops),
# the link scripts split at white space, and a backslash would name a
# directory.  A name that a glob found is refused as well, never run.
mkdir "$WORK/names" && cd "$WORK/names" || exit 1
touch 'e$(shell touch pwned).in'
nl='
'
tab=$(printf '\t') vt=$(printf '\v') ff=$(printf '\f')
# The character, as the list file spells it, and the kinds of targets
# whose command gives this text: add_custom_target refuses "#" and a
# backslash with texts of its own.
table() {
  refuse : : 'a ":"' x l c
  refuse ';' ';' 'a ";"' x l c
  refuse = = 'a "="' x l c
  refuse % % 'a "%"' x l c
  refuse "$nl" "$nl" 'a line break' x l c
  refuse '$' '$' 'a "$"' x l c
  refuse '#' '#' 'a "#"' x l
  refuse '|' '|' 'a "|"' x l c
  refuse '\' '\\' 'a backslash' x l
  refuse "$cr" "$cr" 'a carriage return' x l c
  refuse "$tab" "$tab" 'a tab' x l c
  refuse "$vt" "$vt" 'a vertical tab' x l c
  refuse "$ff" "$ff" 'a form feed' x l c
}
refuse() {
  c=$1 spelled=$2 what=$3
  shift 3
  n=$((n + 1))
  for kind; do
    case $kind in
      x) cmd=add_executable name=e args=' m.c' ;;
      l) cmd=add_library name=le args=' STATIC m.c' ;;
      c) cmd=add_custom_target name=ce args= ;;
    esac
    if [ "$mode" = write ]; then
      printf '%s("%s%s%s"%s)\n' "$cmd" "$name" "$spelled" "$n" "$args"
      continue
    fi
    text="$cmd called with target name \"$name$c$n\" containing $what. Make cannot read it as the name of a rule."
    text=$(printf '%s' "$text" | tr '\n' ' ' | tr -s ' ')
    case $flat in
      *"$text"*) errors=$((errors + 1)) ;;
      *) fail "no error: $text: $(cat configure.log)" ;;
    esac
  done
}
{
  echo 'project(Names NONE)'
  n=0 mode=write
  table
  echo 'add_executable(. m.c)'
  echo 'add_library(.. STATIC m.c)'
  echo 'file(GLOB found RELATIVE ${PLIMO_CURRENT_SOURCE_DIR} *.in)'
  echo 'string(REPLACE ".in" "" found "${found}")'
  echo 'add_executable("${found}" m.c)'
} >PlimoLists.txt
mkdir build && cd build || exit 1
"$PLIMO_BIN/plimo" .. >configure.log 2>&1 && fail "names accepted"
flat=$(tr '\n' ' ' <configure.log | tr -s ' ')
n=0 mode=check errors=0
table
# The file of "." or ".." would be a directory.
for text in \
  'add_executable called with target name "e$(shell touch pwned)" containing a "$".' \
  'add_executable called with target name "." naming a directory.' \
  'add_library called with target name ".." naming a directory.'; do
  case $flat in
    *"$text Make cannot read it as the name of a rule."*) ;;
    *) fail "no error: $text: $(cat configure.log)" ;;
  esac
done
[ "$(grep -c '^Plimo Error' configure.log)" = $((errors + 3)) ] ||
  fail "errors: $(cat configure.log)"
[ -e Makefile ] && fail "a Makefile was written"
find "$WORK" -name pwned | grep -q . && fail "a name ran a command"
exit 0
