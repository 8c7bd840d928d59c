# Every finder of the module directory that takes components, asked for
# one it cannot know: without REQUIRED the configure goes on and the
# package is not found, with REQUIRED the configure stops at the finder.
# A finder takes components when it reads <Name>_FIND_COMPONENTS, itself
# or through a function or macro of another module that reads it.
. "$SRC/../../lib/project.sh"
echo 'message("${PLIMO_ROOT}")' >"$WORK/root.plimo"
root=$("$PLIMO_BIN/plimo" -P "$WORK/root.plimo" 2>&1) || fail "PLIMO_ROOT: $root"
modules=$root/Modules
[ -f "$modules/Plimo.plimo" ] || fail "no module directory at $root"

# Code lines only; "<file> <line>" for each module.
awk '{ line = $0; sub(/#.*/, "", line); print FILENAME, line }' "$modules"/*.plimo |
  sed "s|^$modules/||" >code.txt
helpers=$(awk '
  $1 ~ /^Find/ { next }
  match($0, /(function|macro)[ \t]*\([ \t]*[A-Za-z_0-9]+/) {
    name = substr($0, RSTART, RLENGTH); sub(/.*\([ \t]*/, "", name)
  }
  /_FIND_COMPONENTS/ { print name }' code.txt | sort -u | tr '\n' '|' | sed 's/|$//')
finders=$(
  grep -E '^Find[^ ]*\.plimo .*_FIND_COMPONENTS' code.txt
  [ -z "$helpers" ] || grep -E "^Find[^ ]*\.plimo [ \t]*($helpers)[ \t]*\(" code.txt)
finders=$(echo "$finders" | grep -Ev '^FindPackage(HandleStandardArgs|Message)\.plimo' |
  sed 's/\.plimo .*//; s/^Find//' | sort -u | tr '\n' ' ' | sed 's/ $//')
for name in Qt4 VTK; do
  case " $finders " in
    *" $name "*) ;;
    *) fail "the finders that take components were not found: [$finders]" ;;
  esac
done
list=$(echo "$finders" | tr ' ' ';')

# Without REQUIRED: all in one project, each not found, as find_package
# counts it (neither <Name>_FOUND nor <NAME>_FOUND true).
mkdir "$WORK/optional" && cd "$WORK/optional" || exit 1
"$PLIMO_BIN/plimo" "-DFINDERS=$list" "$SRC" >configure.log 2>&1 ||
  fail "without REQUIRED the configure stopped after $(sed -n 's/^-- after \([^:]*\):.*/\1/p' configure.log | tail -1): $(grep -A8 '^Plimo Error' configure.log)"
for name in $finders; do
  line=$(grep "^-- after $name: " configure.log) || fail "$name: no report"
  case $line in
    *" not found") ;;
    *) fail "$name found with a component it cannot know: $line" ;;
  esac
done

# With REQUIRED: one configure each, side by side; each stops at the
# finder with its not-found message.
for name in $finders; do
  (mkdir "$WORK/required-$name" && cd "$WORK/required-$name" &&
    "$PLIMO_BIN/plimo" "-DFINDERS=$name" -DREQUIRED=REQUIRED "$SRC" >configure.log 2>&1
    echo $? >rc) &
done
wait
for name in $finders; do
  log=$WORK/required-$name/configure.log
  [ "$(cat "$WORK/required-$name/rc")" != 0 ] || fail "$name with REQUIRED configured: $(cat "$log")"
  ! grep -q "^-- after $name:" "$log" || fail "$name with REQUIRED went on: $(cat "$log")"
  grep -q "Could not find $name" "$log" || fail "$name with REQUIRED: $(cat "$log")"
done
exit 0
