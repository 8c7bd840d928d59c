# File names holding characters make reads as syntax in a rule line, as
# sources and as outputs and dependencies of custom commands: each is
# written so that make reads it as that one file.  A name make cannot read
# is refused at generate, one error for each, and no Makefile is written.
. "$SRC/../../lib/project.sh"
cr=$(printf '\r') tab=$(printf '\t') nl='
'
# One name a line.  "a?b" and "a[1]b" stand beside a1b.c and in-a1b, which
# a pattern would match, "a\ b" beside "a b".
names='a:b
a=b
a%b
a;b
a|b
a*b
a?b
a[1]b
a{b,c}
a\b
a\:b
a\;b
a\ b
a b
a#b
a$b
a(b)c
c'$cr'd
t\'
# The name as the list file spells it inside a quoted argument.
spell() {
  printf '%s' "$1" | sed 's/\\/\\\\/g; s/\r/\\r/g; s/\t/\\t/g'
}
# The output made from in-NAME: add_custom_command reads a backslash in an
# output as a slash and refuses a "#".
output() {
  case $1 in
    *[\\#]*) echo "out$2" ;;
    *) echo "out-$1" ;;
  esac
}
mkdir "$WORK/src" && cd "$WORK/src" || exit 1
echo 'int main(void) { return 0; }' >main.c
echo 'int one(void) { return 1; }' >a1b.c
echo one >in-a1b
IFS=$nl
{
  echo 'plimo_minimum_required(VERSION 2.8)'
  echo 'project(Names C)'
  echo 'set(in ${PLIMO_CURRENT_SOURCE_DIR})'
  echo 'set(out ${PLIMO_CURRENT_BINARY_DIR})'
  printf 'add_executable(app main.c a1b.c'
  i=0
  for n in $names; do
    i=$((i + 1))
    case $n in
      *\\) ;;
      *) echo "int f$i(void) { return $i; }" >"$n.c"
         printf ' "%s.c"' "$(spell "$n")" ;;
    esac
  done
  echo ')'
  i=0 all=
  for n in $names; do
    i=$((i + 1))
    printf "%s\n" "$n" >"in-$n"
    s=$(spell "$n") o=$(spell "$(output "$n" $i)")
    printf 'add_custom_command(OUTPUT "${out}/%s"\n' "$o"
    printf '  COMMAND ${PLIMO_COMMAND} -E copy "${in}/in-%s" "${out}/%s"\n' \
      "$s" "$o"
    printf '  DEPENDS "${in}/in-%s" VERBATIM)\n' "$s"
    all="$all \"\${out}/$o\""
  done
  echo "add_custom_target(copies ALL DEPENDS$all)"
} >PlimoLists.txt
unset IFS
project_configure_dir "$WORK/src" build
project_make
./app || fail "app did not run"
project_make
grep -q 'Building\|Generating' make.log && fail "second build: $(cat make.log)"

# Each name is that one file: a change to it remakes its object or output
# and nothing else, and a change to a file a pattern would match remakes
# nothing.
remade() {
  project_make
  check "$1: objects built" "$2" "$(grep -c 'Building C object' make.log)"
  check "$1: outputs made" "$3" "$(grep -c 'Generating' make.log)"
}
touch ../src/a1b.c ../src/in-a1b
remade a1b 1 0
IFS=$nl
i=0
for n in $names; do
  i=$((i + 1))
  o=$(output "$n" $i)
  touch "../src/in-$n"
  case $n in
    *\\) remade "$n" 0 1 ;;
    *) touch "../src/$n.c"; remade "$n" 1 1 ;;
  esac
  check "$n: output" "$n" "$(cat "$o")"
done
unset IFS

# Names make cannot read, as sources, outputs and dependencies, and a
# source a glob found: one error each, naming the file and the target.
mkdir "$WORK/refused" && cd "$WORK/refused" || exit 1
touch "glob${nl}found.c"
{
  echo 'project(Refused C)'
  echo 'set(out ${PLIMO_CURRENT_BINARY_DIR})'
  echo 'add_executable(app "line\nbreak.c" "a\tb.c" "cr\r" "a(b)" m.c)'
  echo 'add_custom_command(OUTPUT "${out}/o\no" COMMAND true)'
  echo 'add_custom_command(OUTPUT "${out}/o(1)" COMMAND true'
  echo '  DEPENDS "${out}/d\td")'
  echo 'add_custom_target(gen ALL DEPENDS "${out}/o\no" "${out}/o(1)")'
  echo 'file(GLOB found ${PLIMO_CURRENT_SOURCE_DIR}/glob*)'
  echo 'add_library(lib STATIC ${found})'
} >PlimoLists.txt
touch "line${nl}break.c" "a${tab}b.c" "cr$cr" "a(b)" m.c
mkdir build && cd build || exit 1
"$PLIMO_BIN/plimo" .. >configure.log 2>&1 && fail "names accepted"
flat=$(tr '\n' ' ' <configure.log | tr -s ' ')
s=$WORK/refused o=$WORK/refused/build
paren='ends in ")" after a "(", the form of an archive member'
expect() {
  text="Target \"$1\" has the file \"$2\", whose name $3. Make cannot read it as the name of a file."
  text=$(printf '%s' "$text" | tr '\n' ' ' | tr -s ' ')
  case $flat in
    *"$text"*) ;;
    *) fail "no error: $text: $(cat configure.log)" ;;
  esac
}
expect app "$s/line${nl}break.c" 'holds a line break'
expect app "$s/a${tab}b.c" 'holds a tab'
expect app "$s/cr$cr" 'ends in a carriage return'
expect app "$s/a(b)" "$paren"
expect gen "$o/o${nl}o" 'holds a line break'
expect gen "$o/o(1)" "$paren"
expect gen "$o/d${tab}d" 'holds a tab'
expect lib "$s/glob${nl}found.c" 'holds a line break'
check errors 8 "$(grep -c '^Plimo Error' configure.log)"
[ -e Makefile ] && fail "a Makefile was written"
exit 0
