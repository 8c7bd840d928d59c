# plimo --build: its command line, and the checks of the build tree made
# before a generator is asked to build.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
usage="Usage: plimo --build <dir> [options] [-- [native-options]]
Options:
  <dir>          = Project binary directory to be built.
  --target <tgt> = Build <tgt> instead of default targets.
  --config <cfg> = For multi-configuration tools, choose <cfg>.
  --clean-first  = Build target 'clean' first, then build.
                   (To clean only, use --target 'clean'.)
  --             = Pass remaining options to the native tool."

mkdir empty
# command-line | expected standard error (USAGE stands for the usage text)
while IFS='|' read -r args expected; do
  out=$("$plimo" --build $args 2>err)
  rc=$?
  [ $rc = 1 ] || fail "--build $args: exit $rc"
  [ -z "$out" ] || fail "--build $args: output '$out'"
  want=$(printf '%b' "${expected%USAGE}"
    [ "${expected%USAGE}" = "$expected" ] || printf '%s' "$usage")
  check "--build $args" "$want" "$(cat err)"
done <<'TABLE'
|USAGE
--target all empty|Unknown argument empty\nUSAGE
empty extra|Unknown argument extra\nUSAGE
--clean-first|USAGE
-- empty|USAGE
empty|Error: could not load cache
empty --target|Error: could not load cache
empty --target a --target b --config|Error: could not load cache
empty -- --target x extra|Error: could not load cache
empty --clean-first --config .\Release|Error: could not load cache
nowhere|Error: nowhere is not a directory
TABLE

# The cache must name the generator, the project and the make program;
# each is looked for in that order.
mkdir tree
while IFS='|' read -r entries expected; do
  printf "$entries" >tree/PlimoCache.txt
  "$plimo" --build tree >/dev/null 2>err && fail "cache '$entries': exit 0"
  check "cache '$entries'" "$expected" "$(cat err)"
done <<'TABLE'
X:STRING=1\n|Error: could find generator in Cache
PLIMO_GENERATOR:INTERNAL=Nothing Known\n|Error: could not find PLIMO_PROJECT_NAME in Cache
PLIMO_GENERATOR:INTERNAL=Nothing Known\nPLIMO_PROJECT_NAME:STATIC=p\n|Error: could not find PLIMO_MAKE_PROGRAM in Cache
PLIMO_GENERATOR:INTERNAL=Nothing Known\nPLIMO_PROJECT_NAME:STATIC=p\nPLIMO_MAKE_PROGRAM:FILEPATH=make\n|Error: could not create the generator "Nothing Known" named in the cache
TABLE

# A tree of "Unix Makefiles" builds through its make program: the target
# in quotes, "clean" first when asked, the native options after it.
make=$(command -v make) || { echo "no make"; exit 1; }
printf 'PLIMO_GENERATOR:INTERNAL=Unix Makefiles\nPLIMO_PROJECT_NAME:STATIC=p\nPLIMO_MAKE_PROGRAM:FILEPATH=%s\n' \
  "$make" >tree/PlimoCache.txt
printf 'all clean tgt:\n\t@echo "$@ X=$(X)"\n' >tree/Makefile
out=$("$plimo" --build tree --target tgt --clean-first -- X=1 2>&1) ||
  fail "build: exit $?: $out"
check "build" "clean X=
tgt X=1" "$out"
out=$(cd tree && "$plimo" --build . 2>&1) || fail "default target: $out"
check "default target" "all X=" "$out"
# A failed build gives make's status.
printf 'all:\n\t@exit 3\n' >tree/Makefile
"$plimo" --build tree >/dev/null 2>&1
check "status" 2 $?
exit 0
