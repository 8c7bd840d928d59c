# A project configured by plimo whose directory puts the launcher in front
# of its compile and link rules, built by vardo -D ExperimentalBuild with
# UseLaunchers: the failed compile and the warning reach Build.xml through
# the launchers' fragments.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
command -v gcc >/dev/null || { echo "gcc is not installed"; exit 77; }

mkdir src b
cat >src/PlimoLists.txt <<EOF2
project(L C)
set_property(DIRECTORY PROPERTY RULE_LAUNCH_COMPILE
  "$vardo --launch --target-name <TARGET_NAME> --build-dir <PLIMO_CURRENT_BINARY_DIR> --output <OBJECT> --source <SOURCE> --language <LANGUAGE> --")
set_property(DIRECTORY PROPERTY RULE_LAUNCH_LINK
  "$vardo --launch --target-name <TARGET_NAME> --target-type <TARGET_TYPE> --output <TARGET> --")
add_executable(app main.c warn.c bad.c)
set_property(TARGET app PROPERTY LABELS Core)
EOF2
printf 'int main(void) { return 0; }\n' >src/main.c
printf '#warning look here\nint w(void) { return 1; }\n' >src/warn.c
printf 'int b(void) { return 0 }\n' >src/bad.c
(cd b && "$PLIMO_BIN/plimo" ../src >../configure.log 2>&1) ||
  fail "configure: $(cat configure.log)"

printf 'SourceDirectory: %s\nBuildDirectory: %s\nMakeCommand: make -k\nUseLaunchers: 1\n' \
  "$WORK/src" "$WORK/b" >b/VardoConfiguration.ini
(cd b && "$vardo" -D ExperimentalBuild >../out 2>../err)
[ $? = 4 ] || fail "build: exit $? $(cat err) $(cat out)"
xml=b/Testing/$(head -1 b/Testing/TAG)/Build.xml
grep -q '^	<Failure type="Error">$' $xml || fail "no error: $(cat $xml)"
grep -q '^	<Failure type="Warning">$' $xml || fail "no warning: $(cat $xml)"
grep -q '^			<SourceFile>bad.c</SourceFile>$' $xml ||
  fail "source not relative: $(cat $xml)"
grep -q '^			<SourceFile>warn.c</SourceFile>$' $xml || fail "warning source"
grep -q '^			<Language>C</Language>$' $xml || fail "language"
grep -q '^			<Label>Core</Label>$' $xml || fail "labels"
grep -q "look here" $xml || fail "warning text"
grep -q "<Error>" $xml && fail "output scanned as well"
grep -q "^   1 Compiler errors$" out || fail "$(cat out)"
# The launcher warning and the non-zero exit value of make.
grep -q "^   2 Compiler warnings$" out || fail "$(cat out)"
ls b/Testing/*/Build | grep -q "^launch-" && fail "launcher logs left"
exit 0
