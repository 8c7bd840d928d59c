# Names and arguments that the shell and make read as syntax: a source
# xq?.c beside xq1.c, arguments holding a line break or shell patterns,
# and target names make cannot write as rule names.
. "$SRC/../../lib/project.sh"
cp "$SRC/PlimoLists.txt" "$SRC/main.c" "$SRC/xq1.c" "$WORK"
echo 'int two(void) { return 2; }' >"$WORK/xq?.c"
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
# A second build reads the same rules: nothing to do, no warning.
project_make
grep -q warning make.log && fail "second build: $(cat make.log)"
[ "$(cat make.log)" = "[ 60%] Built target app
[100%] Built target args" ] || fail "second build: $(cat make.log)"

# Names refused at the command, one error each.
mkdir "$WORK/names" && cd "$WORK/names" || exit 1
{
  echo 'project(Names NONE)'
  for name in 'e:1' 'e;2' 'e=3' 'e%4' 'e
5'; do
    printf 'add_executable("%s" m.c)\n' "$name"
    printf 'add_library("l%s" STATIC m.c)\n' "$name"
    printf 'add_custom_target("c%s")\n' "$name"
  done
} >PlimoLists.txt
mkdir build && cd build || exit 1
"$PLIMO_BIN/plimo" .. >configure.log 2>&1 && fail "names accepted"
flat=$(tr '\n' ' ' <configure.log | tr -s ' ')
n=0
for case in ':|1|a ":"' ';|2|a ";"' '=|3|a "="' '%|4|a "%"' ' |5|a line break'; do
  c=${case%%|*} rest=${case#*|}
  i=${rest%%|*} what=${rest#*|}
  for kind in add_executable:e add_library:le add_custom_target:ce; do
    text="${kind%%:*} called with target name \"${kind#*:}$c$i\" containing $what. Make cannot read it as the name of a rule."
    case $flat in
      *"$text"*) n=$((n + 1)) ;;
      *) fail "no error: $text: $(cat configure.log)" ;;
    esac
  done
done
[ "$(grep -c '^Plimo Error' configure.log)" = 15 ] || fail "errors: $(cat configure.log)"
[ -e Makefile ] && fail "a Makefile was written"
exit 0
