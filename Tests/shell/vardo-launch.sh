# The launcher: arguments, pass-through, fragment files with their hash,
# source paths, labels, and the warning scrape with its suppressions.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
unset VARDO_LAUNCH_LOGS

"$vardo" --launch >out 2>err
[ $? = 1 ] || fail "alone: $?"
grep -qx "vardo --launch: this mode is for internal Vardo use only" err ||
  fail "$(cat err)"
"$vardo" --launch --source a.c /bin/true >out 2>err
[ $? = 255 ] || fail "no separator: $?"
[ "$(cat err)" = "$(printf "No launch/command separator ('--') found!\nCould not allocate plsysProcess instance!")" ] ||
  fail "$(cat err)"
"$vardo" --launch -- : never run || fail "colon: $?"
"$vardo" --launch --output x -- || fail "empty command: $?"

# Pass-through: the exit value and both streams, no files.
"$vardo" --launch -- /bin/sh -c 'echo out; echo err >&2; exit 3' >out 2>err
[ $? = 3 ] || fail "pass-through: $?"
[ "$(cat out)" = out ] && [ "$(cat err)" = err ] || fail "streams"
[ "$(ls)" = "err
out" ] || fail "files made: $(ls)"

# Logging: an error fragment named by the command's hash.
mkdir L B
export VARDO_LAUNCH_LOGS=$WORK/L
cmd='echo "a <b> & c"; echo "e&r" >&2; exit 2'
"$vardo" --launch --source /p/src/a/b.c --language CXX --target-name t \
  --target-type STATIC_LIBRARY --output o.a --build-dir "$WORK/B" \
  -- /bin/sh -c "$cmd" >out 2>err
[ $? = 2 ] || fail "error: $?"
[ "$(cat out)" = "a <b> & c" ] || fail "output not passed on"
hash=$(printf '%s' "$WORK" /bin/sh -c "$cmd" | md5sum | cut -c1-32)
frag=L/error-$hash.xml
[ -f $frag ] || fail "no fragment: $(ls L)"
[ "$(ls L)" = "error-$hash.xml" ] || fail "logs left: $(ls L)"
cat >expected <<EOF2
	<Failure type="Error">
		<!-- Meta-information about the build action -->
		<Action>
			<TargetName>t</TargetName>
			<Language>C++</Language>
			<SourceFile>/p/src/a/b.c</SourceFile>
			<OutputFile>o.a</OutputFile>
			<OutputType>static library</OutputType>
		</Action>

		<!-- Details of command -->
		<Command>
			<WorkingDirectory>$WORK</WorkingDirectory>
			<Argument>/bin/sh</Argument>
			<Argument>-c</Argument>
			<Argument>echo &quot;a &lt;b&gt; &amp; c&quot;; echo &quot;e&amp;r&quot; &gt;&amp;2; exit 2</Argument>
		</Command>

		<!-- Result of command -->
		<Result>
			<StdOut>a &lt;b&gt; &amp; c</StdOut>
			<StdErr>e&amp;r</StdErr>
			<ExitCondition>2</ExitCondition>
		</Result>
	</Failure>
EOF2
diff expected $frag || fail "fragment layout"

# The configured source directory and the labels of the target and source.
echo 'set(VARDO_SOURCE_DIRECTORY "/p/src")' >L/VardoLaunchConfig.plimo
mkdir -p B/PlimoFiles/t.dir
printf '# labels\n A\n B\n/p/src/a/b.c\n C\n/p/src/other.c\n D\n' \
  >B/PlimoFiles/t.dir/Labels.txt
"$vardo" --launch --source /p/src/a/b.c --target-name t \
  --build-dir "$WORK/B" -- /bin/sh -c 'exit 2' >out 2>&1
frag=L/error-$(printf '%s' "$WORK" /bin/sh -c 'exit 2' | md5sum | cut -c1-32).xml
grep -q "^			<SourceFile>a/b.c</SourceFile>$" $frag || fail "$(cat $frag)"
grep -q "^			<OutputType>object file</OutputType>$" $frag || fail "type"
[ "$(grep '<Label>' $frag | tr -d '\t' | tr '\n' ' ')" = "<Label>A</Label> <Label>B</Label> <Label>C</Label> " ] ||
  fail "labels: $(cat $frag)"
grep -q "<ExitCondition>2</ExitCondition>" $frag || fail "exit condition"

# A command that cannot start.
"$vardo" --launch -- /no/such/tool >out 2>&1
[ $? = 1 ] || fail "cannot start: $?"
grep -q "<ExitCondition>Error administrating child process: " \
  L/error-$(printf '%s' "$WORK" /no/such/tool | md5sum | cut -c1-32).xml ||
  fail "no error fragment"

# Warnings: the built-in rules, custom rules and suppressions.
rm -f L/*.xml
warn() {
  "$vardo" --launch -- /bin/sh -c "$1" >/dev/null 2>&1 || fail "warn $1"
  ls L | grep -q "^warning-" && echo yes || echo no
  rm -f L/warning-*
}
[ "$(warn 'echo "a.c: warning: x" >&2')" = yes ] || fail "colon warning"
[ "$(warn 'echo "Note the time"')" = yes ] || fail "note at the start"
[ "$(warn 'echo "forewarning"')" = no ] || fail "word inside a word"
echo '^odd' >L/CustomWarning.txt
[ "$(warn 'echo "odd thing"')" = yes ] || fail "custom rule"
echo 'harmless' >L/CustomWarningSuppress.txt
[ "$(warn 'echo "a: warning: harmless"')" = no ] || fail "suppressed"
[ "$(ls L | grep -c '^launch-')" = 0 ] || fail "logs left"
# "(a|b)*c" over 600 000 a's and a c: the engine gives up, the line is
# taken as a warning (of the rule, and despite the suppression) and the
# launcher says so.
{ head -c 600000 /dev/zero | tr '\0' a; echo c; } >long.txt
for rules in '(a|b)*c%' 'c$%(a|b)*c'; do
  echo "${rules%\%*}" >L/CustomWarning.txt
  printf '%s' "${rules#*%}" >L/CustomWarningSuppress.txt
  "$vardo" --launch -- /bin/cat long.txt >/dev/null 2>err ||
    fail "long line: $?"
  ls L | grep -q "^warning-" || fail "$rules: no warning"
  rm -f L/warning-*
  verb=counts
  [ -n "${rules#*%}" ] && verb="still counts"
  [ "$(cat err)" = "Regular expression \"(a|b)*c\" could not be matched against an output line of 600001 characters: it needs too much backtracking; the line $verb as a warning." ] ||
    fail "$rules: $(cat err)"
done

# A launch directory that does not exist: the command runs as usual.
VARDO_LAUNCH_LOGS=$WORK/none "$vardo" --launch -- /bin/sh -c 'echo hi; exit 4' \
  >out 2>err
[ $? = 4 ] && [ "$(cat out)" = hi ] || fail "missing directory"
[ -e none ] && fail "directory made"
exit 0
