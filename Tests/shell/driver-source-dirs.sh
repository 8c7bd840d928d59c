# Bad source trees, a build tree made from another source tree, and a
# generator that cannot be made: each ends the run with status 1 before
# anything is written to the build tree.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
help="Specify --help for usage, or press the help button on the Plimo GUI."

mkdir empty build good other
: >good/PlimoLists.txt
: >other/PlimoLists.txt
echo x >plain
cd build

for case in "empty:does not appear to contain PlimoLists.txt." \
            "plain:is a file, not a directory." \
            "missing:does not exist."; do
  dir=${case%%:*} reason=${case#*:}
  "$plimo" "$WORK/$dir" >/dev/null 2>err && fail "$dir: succeeded"
  check "$dir" "Plimo Error: The source directory \"$WORK/$dir\" $reason
$help" "$(cat err)"
  [ -e PlimoCache.txt ] && fail "$dir: cache written"
done

# A build tree of another source tree.
printf 'PLIMO_HOME_DIRECTORY:INTERNAL=%s\n' "$WORK/other" >PlimoCache.txt
"$plimo" -H"$WORK/good" -B. >/dev/null 2>err && fail "mismatch: succeeded"
check "mismatch" "Plimo Error: The source \"$WORK/good/PlimoLists.txt\" does not match the source \"$WORK/other/PlimoLists.txt\" used to generate cache.  Re-run plimo with a different source directory." "$(cat err)"

# The cached source tree is found from the build tree alone: the run gets
# as far as the cached generator.
printf 'PLIMO_GENERATOR:INTERNAL=Nosuch\n' >>PlimoCache.txt
"$plimo" . >/dev/null 2>err && fail "cached tree: succeeded"
check "cached tree" "Plimo Error: Error: could not create generator Nosuch" "$(cat err)"

# A cached generator that cannot be made.
printf 'PLIMO_GENERATOR:INTERNAL=Nosuch\n' >PlimoCache.txt
"$plimo" ../good >/dev/null 2>err && fail "cached generator: succeeded"
check "cached generator" "Plimo Error: Error: could not create generator Nosuch" "$(cat err)"

"$plimo" -G Nosuch ../good >/dev/null 2>err && fail "-G: succeeded"
check "-G" "Plimo Error: Could not create named generator Nosuch" "$(cat err)"
exit 0
