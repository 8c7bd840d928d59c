# The configure and build steps of a dashboard run from the command line:
# their results, Configure.xml and Build.xml, and the launch directory.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }

config() {
  printf 'SourceDirectory: %s\nBuildDirectory: %s\n' "$WORK" "$WORK" \
    >VardoConfiguration.ini
  for line in "$@"; do echo "$line" >>VardoConfiguration.ini; done
}
tagdir() { echo "Testing/$(head -1 Testing/TAG)"; }

# Configure: exit 0, exit 3, a command that cannot start.
config 'ConfigureCommand: /bin/sh -c "echo a\<b; exit 0"'
"$vardo" -T Configure >out 2>err || fail "configure 0: $? $(cat err)"
xml=$(tagdir)/Configure.xml
grep -q '^	<StartConfigureTime>[0-9]*</StartConfigureTime>$' $xml ||
  fail "start: $(cat $xml)"
grep -q '^<ConfigureCommand>/bin/sh -c &quot;echo a\\&lt;b; exit 0&quot;</ConfigureCommand>$' $xml ||
  fail "command: $(cat $xml)"
grep -q '^<Log>a<b$' $xml && fail "log not escaped"
grep -q '^<Log>a&lt;b$' $xml || fail "log: $(cat $xml)"
grep -q '^	<ConfigureStatus>0</ConfigureStatus>$' $xml || fail "status 0"
[ -f Testing/Temporary/LastConfigure_$(head -1 Testing/TAG).log ] ||
  fail "no configure log: $(ls Testing/Temporary)"

config 'ConfigureCommand: /bin/sh -c "echo x & exit 3"'
"$vardo" -T Configure >out 2>err
[ $? = 2 ] || fail "configure 3: exit $?"
grep -q "^Error(s) when configuring the project$" err || fail "$(cat err)"
grep -q '^3<ConfigureCommand>/bin/sh -c &quot;echo x &amp; exit 3&quot;</ConfigureCommand>$' $xml ||
  fail "bare value: $(cat $xml)"
grep -q '^	<ConfigureStatus>3</ConfigureStatus>$' $xml || fail "status 3"

config 'ConfigureCommand: /no/such/configure'
"$vardo" -T Configure >out 2>err
[ $? = 2 ] || fail "configure cannot start: exit $?"
grep -q '^<ConfigureCommand>/no/such' $xml || fail "$(cat $xml)"

config 'ConfigureCommand: /bin/true'
"$vardo" -T Configure -N >out 2>err
[ $? = 2 ] || fail "show only: exit $?"

# Build: clean, errors, a non-zero exit value without error lines.
printf 'echo compiling\n' >clean.sh
printf 'echo "src/a.c:3: error: bad"\necho "%s/src/b.c:4: error: worse"\n' "$WORK" >errors.sh
printf 'echo fine; exit 2\n' >exit2.sh
config "MakeCommand: /bin/sh $WORK/clean.sh"
"$vardo" -D ExperimentalBuild >out 2>err || fail "clean build: $? $(cat err)"
grep -q "^   0 Compiler errors$" out || fail "$(cat out)"
xml=$(tagdir)/Build.xml
grep -q "^<BuildCommand>/bin/sh $WORK/clean.sh</BuildCommand>$" $xml ||
  fail "build command: $(cat $xml)"
grep -q "^<ElapsedMinutes>0</ElapsedMinutes></Build>$" $xml || fail "footer"

config "MakeCommand: /bin/sh $WORK/errors.sh"
"$vardo" -D ExperimentalBuild >out 2>err
[ $? = 4 ] || fail "errors: exit $?"
grep -q "^Error(s) when building project$" err || fail "$(cat err)"
grep -q "^   2 Compiler errors$" out || fail "$(cat out)"
grep -q "^		<SourceFile>src/a.c</SourceFile>$" $xml || fail "$(cat $xml)"
# The parent of a long source directory is shortened.
grep -qF "<Text>/.../${WORK##*/}/src/b.c:4: error: worse" $xml ||
  fail "not shortened: $(cat $xml)"
grep -q "^		<SourceFile>src/b.c</SourceFile>$" $xml || fail "$(cat $xml)"

config "MakeCommand: /bin/sh $WORK/exit2.sh"
"$vardo" -D ExperimentalBuild >out 2>err
[ $? = 4 ] || fail "exit 2: exit $?"
grep -q "^   1 Compiler warnings$" out || fail "$(cat out)"
grep -q "non-zero return value in vardo from: /bin/sh$" $xml || fail "record"

config "BuildDirectory:"
"$vardo" -D ExperimentalBuild >out 2>err
[ $? = 4 ] || fail "no make command: exit $?"
grep -q "^Cannot find MakeCommand key in the TolvaConfiguration.tcl$" err ||
  fail "$(cat err)"

# Launchers: the launch directory, its files and the fragments read back.
mkdir -p 'src"$x'
cat >launch.sh <<'EOF'
echo "LOGS=$VARDO_LAUNCH_LOGS"
ls "$VARDO_LAUNCH_LOGS"
printf '\t<Failure type="Error">\n\t</Failure>\n' \
  >"$VARDO_LAUNCH_LOGS/error-1.xml"
printf 'not read\n' >"$VARDO_LAUNCH_LOGS/launch-1-out.txt"
echo "a.c:1: error: not scanned"
EOF
cat >VardoCustom.plimo <<'EOF'
set(VARDO_CUSTOM_WARNING_MATCH "^odd" "^strange")
EOF
printf 'SourceDirectory: %s\nBuildDirectory: %s\nMakeCommand: /bin/sh %s\nUseLaunchers: ON\n' \
  "$WORK/src\"\$x" "$WORK" "$WORK/launch.sh" >VardoConfiguration.ini
"$vardo" -D ExperimentalBuild >out 2>err
[ $? = 4 ] || fail "launchers: exit $? $(cat err)"
ld=$WORK/$(tagdir)/Build
log=Testing/Temporary/LastBuild_$(head -1 Testing/TAG).log
grep -qx "LOGS=$ld" $log || fail "VARDO_LAUNCH_LOGS: $(cat $log)"
[ "$(grep -v LOGS= $log | head -2 | tr '\n' ' ')" = "CustomWarning.txt VardoLaunchConfig.plimo " ] ||
  fail "launch directory: $(cat $log)"
[ "$(cat $ld/CustomWarning.txt)" = "$(printf '^odd\n^strange')" ] ||
  fail "matchers: $(cat $ld/CustomWarning.txt)"
[ "$(cat $ld/VardoLaunchConfig.plimo)" = "set(VARDO_SOURCE_DIRECTORY \"$WORK/src\\\"\\\$x\")" ] ||
  fail "config: $(cat $ld/VardoLaunchConfig.plimo)"
# The file reads back as the exact directory.
printf 'include("%s")\nmessage("[${VARDO_SOURCE_DIRECTORY}]")\n' \
  "$ld/VardoLaunchConfig.plimo" >read.plimo
"$PLIMO_BIN/plimo" -P read.plimo 2>&1 | grep -qxF "[$WORK/src\"\$x]" ||
  fail "read back: $("$PLIMO_BIN/plimo" -P read.plimo 2>&1)"
xml=$(tagdir)/Build.xml
grep -q '^	<Failure type="Error">$' $xml || fail "fragment: $(cat $xml)"
grep -q "not read" $xml && fail "log file copied"
grep -q "not scanned" $xml && fail "output scanned"
grep -q "^   1 Compiler errors$" out || fail "$(cat out)"
grep -q "represents an error" out && fail "legend with launchers"

# Without launchers the directory of the tag is removed.
printf 'SourceDirectory: %s\nBuildDirectory: %s\nMakeCommand: /bin/sh %s\n' \
  "$WORK" "$WORK" "$WORK/clean.sh" >VardoConfiguration.ini
rm VardoCustom.plimo
"$vardo" -D ExperimentalBuild >out 2>err || fail "again: $?"
[ -d "$ld" ] && fail "launch directory kept"
exit 0
