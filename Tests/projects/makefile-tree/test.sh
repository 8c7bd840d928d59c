# A tree of two directories with custom targets and commands: the files
# the Makefile generator writes, then what make does with them.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
plimo=$PLIMO_BIN/plimo
cp -r "$SRC/src" src
S=$WORK/src
B=$WORK/build
mkdir build && cd build || exit 1
"$plimo" ../src >configure.log 2>&1 || fail "configure: $(cat configure.log)"
BINDIR=$(dirname "$(sed -n 's/^PLIMO_COMMAND:INTERNAL=//p' PlimoCache.txt)")

# expect FILE NAME: FILE against expected/NAME with the directories put in.
expect() {
  sed -e "s|@BINDIR@|$BINDIR|g" -e "s|@SRC@|$S|g" -e "s|@BIN@|$B|g" \
    "$SRC/expected/$2" >"$WORK/want"
  diff -u "$WORK/want" "$1" >"$WORK/diff" || fail "$1: $(cat "$WORK/diff")"
}
expect Makefile Makefile
expect sub/Makefile sub.Makefile
expect PlimoFiles/Makefile2 Makefile2
grep -v /Modules/ PlimoFiles/Makefile.plimo >Makefile.plimo.here
expect Makefile.plimo.here Makefile.plimo
expect sub/PlimoFiles/PlimoDirectoryInformation.plimo \
  sub.PlimoDirectoryInformation.plimo
expect sub/PlimoFiles/gen.dir/build.make gen.build.make
expect sub/PlimoFiles/gen.dir/DependInfo.plimo gen.DependInfo.plimo
check "gen progress" "PLIMO_PROGRESS_1 = 1
PLIMO_PROGRESS_2 = 2" "$(cat sub/PlimoFiles/gen.dir/progress.make)"
check "hello progress" "" "$(cat PlimoFiles/hello.dir/progress.make)"
check "marks" "2
2" "$(cat PlimoFiles/progress.marks sub/PlimoFiles/progress.marks)"

# Hashes only of the rules whose first output is a file, not of the
# symbolic rules of the custom targets.
check "rule hashes" "sub/one.txt
sub/quiet.txt
sub/three.txt" "$(sed -n 's/^[0-9a-f]\{32\} //p' PlimoFiles/PlimoRuleHashes.txt)"

# The first build, then one with nothing to do but the commands of the
# utility targets.
make >out 2>&1 || fail "make: $(cat out)"
check "first build" "Scanning dependencies of target gen
[ 50%] Generating one.txt, two.txt
[100%] Making the third
[100%] Built target gen
Scanning dependencies of target hello
hello
[100%] Built target hello" "$(without_directory_lines out)"
check "outputs" "input input" "$(cat sub/one.txt sub/two.txt | tr "\n" " " | sed "s/ $//")"
[ -e sub/three.txt ] && [ -e sub/quiet.txt ] || fail "outputs missing"
[ -e extra.stamp ] && fail "extra is excluded from all"
make >out 2>&1 || fail "make again: $(cat out)"
check "second build" "[100%] Built target gen
hello
[100%] Built target hello" "$(without_directory_lines out)"

help_head="The following are some of the valid targets for this Makefile:
... all (the default if no target is provided)
... clean
... depend
... edit_cache"
check "help" "$help_head
... extra
... hello
... rebuild_cache
... gen" "$(make help)"
check "sub help" "$help_head
... gen
... rebuild_cache" "$(cd sub && make help)"

# A lost second output makes the rule run again.
rm sub/two.txt
make gen >out 2>&1 || fail "make gen: $(cat out)"
[ -e sub/two.txt ] || fail "two.txt not made again: $(cat out)"

# A target alone, without its dependencies or the check; one excluded from
# all; clean of one directory.
make extra >out 2>&1 || fail "make extra: $(cat out)"
[ -e extra.stamp ] || fail "extra not built"
(cd sub && make clean) >out 2>&1 || fail "sub clean: $(cat out)"
[ -e sub/one.txt ] || [ -e sub/three.txt ] && fail "sub clean left outputs"
[ -e extra.stamp ] || fail "sub clean removed the top directory's file"
make gen/fast >out 2>&1 || fail "gen/fast: $(cat out)"
check "gen/fast" "Generating one.txt, two.txt
Making the third" "$(without_directory_lines out)"
make clean >out 2>&1 || fail "clean: $(cat out)"
[ -e sub/one.txt ] && fail "clean left one.txt"

# depend clears the dependency files of every target.
make depend >out 2>&1 || fail "depend: $(cat out)"
check "depend" "# Empty dependencies file" "$(head -n 1 sub/PlimoFiles/gen.dir/depend.make)"
[ -e sub/PlimoFiles/gen.dir/depend.internal ] && fail "depend kept depend.internal"

# An unchanged regeneration leaves the files that are compared by time as
# they were; the top Makefile and the project-wide files are rewritten.
old='2001-01-01 00:00:00'
stable="sub/Makefile sub/PlimoFiles/gen.dir/build.make
  sub/PlimoFiles/gen.dir/DependInfo.plimo
  sub/PlimoFiles/PlimoDirectoryInformation.plimo
  PlimoFiles/PlimoDirectoryInformation.plimo"
rewritten="Makefile PlimoFiles/Makefile2 PlimoFiles/Makefile.plimo
  PlimoFiles/progress.marks sub/PlimoFiles/gen.dir/progress.make"
# shellcheck disable=SC2086
touch -d "$old" $stable $rewritten
make rebuild_cache >out 2>&1 || fail "rebuild_cache: $(cat out)"
check "rebuild_cache" "Running Plimo to regenerate build system..." "$(head -n 1 out)"
for f in $stable; do
  [ -n "$(find "$f" -newermt '2002-01-01')" ] && fail "$f rewritten"
done
for f in $rewritten; do
  [ -z "$(find "$f" -newermt '2002-01-01')" ] && fail "$f not rewritten"
done

# A changed list file runs plimo again before the build.
sleep 1
echo 'message(STATUS "sub changed")' >>../src/sub/PlimoLists.txt
make >out 2>&1 || fail "regenerate: $(cat out)"
grep -qx -- "-- sub changed" out || fail "no regeneration: $(cat out)"
make >out 2>&1
grep -q -- "-- sub changed" out && fail "regenerated twice: $(cat out)"

# plimo --build: a target, after a clean, with options for make.
out=$("$plimo" --build . --target gen --clean-first -- VERBOSE=1 2>&1) ||
  fail "--build: $out"
case $out in
  *"-E touch $B/sub/three.txt"*) ;;
  *) fail "--build did not pass VERBOSE: $out" ;;
esac
[ -e sub/one.txt ] || fail "--build built nothing"
rm sub/one.txt
(cd / && "$plimo" --build "$B" >/dev/null 2>&1) || fail "--build from /"
[ -e sub/one.txt ] || fail "--build of all built nothing"
"$plimo" --build . --target nosuch >/dev/null 2>&1 && fail "--build of nosuch"

# On a terminal the messages are coloured, unless PLIMO_COLOR_MAKEFILE is
# off.
tty_make() {
  make clean >/dev/null 2>&1
  TERM=xterm script -qec make /dev/null </dev/null | od -An -c | tr -d ' \n'
}
if script -qec true /dev/null >/dev/null 2>&1; then
  # "Built target" in the normal ink, by the colour echo: make, which
  # prints it elsewhere, cannot tell whether the terminal shows colour.
  case $(tty_make) in
    *'033[34m033[1mGenerating'*'033[0mBuilttargethello033[0m'*) ;;
    *) fail "colour: $(tty_make)" ;;
  esac
  "$plimo" -DPLIMO_COLOR_MAKEFILE=OFF . >/dev/null 2>&1 || fail "colour off"
  case $(tty_make) in
    *033*) fail "colour off: $(tty_make)" ;;
    *Generating*) ;;
    *) fail "colour off built nothing" ;;
  esac
fi
exit 0
