# The Bullseye collector, with covsrc and covbr stand-ins first on PATH
# (the tools are not in Debian): the summary, the listing in the logs, and
# a listing that fails after its log was begun.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }

S=$WORK/src
B=$WORK/build
mkdir -p "$S" "$B/src" tools
touch "$B/src/a.c" "$B/src/b.c"
cat >tools/covsrc <<'EOF2'
#!/bin/sh
[ "$1" = -c ] || exit 2
echo '"Source","Function Coverage","out of","%","C/D Coverage","out of","%"'
echo '"src/a.c",7,10,70,6,10,60'
echo '"src/b.c",1,2,50,0,0,0'
echo 'no comma here'
cat "$0.bad" 2>/dev/null
echo '"Total",8,12,66,6,10,60'
EOF2
cat >tools/covbr <<'EOF2'
#!/bin/sh
echo "src/a.c:"
echo "    1   int a() {"
echo "    2 X   return <1>;"
echo "src/b.c:"
echo "    1   int b;"
EOF2
chmod +x tools/covsrc tools/covbr
printf 'SourceDirectory: %s\nBuildDirectory: %s\n' "$S" "$B" \
  >"$B/VardoConfiguration.ini"
coverage() {
  (cd "$B" && PATH=$WORK/tools:$PATH COVFILE=$WORK/test.cov \
    "$vardo" -T Coverage "$@" >"$WORK/out" 2>"$WORK/err")
}
coverage || fail "bullseye: exit $? $(cat err)"
d=$B/Testing/$(head -1 "$B/Testing/TAG")
xml=$d/Coverage.xml
sed -n '/Name="a.c"\|Name="src\/a.c"/,/<\/File>/p' "$xml" >a
cat >expected <<'EOF2'
	<File Name="src/a.c" FullPath="./src/a.c" Covered="true">
		<BranchesTested>6</BranchesTested>
		<BranchesUnTested>4</BranchesUnTested>
		<FunctionsTested>7</FunctionsTested>
		<FunctionsUnTested>3</FunctionsUnTested>
		<LOCTested>700</LOCTested>
		<LOCUnTested>300</LOCUnTested>
		<PercentCoverage>65.00</PercentCoverage>
		<CoverageMetric>0.65</CoverageMetric>
	</File>
EOF2
diff expected a || fail "file element"
grep -q "<PercentCoverage>50.00</PercentCoverage>" "$xml" ||
  fail "no branches: $(cat "$xml")"
grep -q "^	<LOCTested>8.00</LOCTested>$" "$xml" || fail "tail: $(cat "$xml")"
grep -q "^	<PercentCoverage>57.50</PercentCoverage>$" "$xml" || fail "average"
summary=$B/Testing/Temporary/$(head -1 "$B/Testing/TAG")-covsrc.stdout
grep -qxF "Warning: $summary:4: malformed coverage line skipped (no comma)" err ||
  fail "$(cat err)"

# Summary lines that miss fields or whose fields are not counts are
# skipped with a warning naming the line.
cat >tools/covsrc.bad <<'EOF2'
"src/c.c",1
"src/c.c",1,2,3,4,5
"src/c.c",1,2,3,4,5,
,
"src/c.c",1,2,x,4,5,6
"src/c.c",-7,2,3,4,5,6
EOF2
coverage || fail "short lines: exit $? $(cat err)"
sed -n "s|^Warning: $summary:\([0-9]*\): malformed coverage line skipped (not six counts after the name)\$|\1|p" \
  err | tr '\n' ' ' >skipped
[ "$(cat skipped)" = "5 6 7 8 9 10 " ] || fail "short lines: $(cat err)"
grep -q 'src/c.c' "$xml" && fail "a short line was used"
grep -q 'Name="src/a.c"' "$xml" || fail "short lines: a.c lost"
rm tools/covsrc.bad
log=$d/CoverageLog-0.xml
grep -q '^	<File Name="src/a.c" FullPath="./src/a.c">$' "$log" ||
  fail "log: $(cat "$log")"
grep -q '^		<Line Number="1" Count="-1">      See the covbr documentation.</Line>$' "$log" ||
  fail "help block"
grep -q '^		<Line Number="13" Count="-1">    2 X   return &lt;1&gt;;</Line>$' "$log" ||
  fail "listing lines: $(cat "$log")"
[ "$(grep -c '<File ' "$log")" = 2 ] || fail "two files"
[ -f "$B/Testing/Temporary/$(head -1 "$B/Testing/TAG")-covsrc.stdout" ] ||
  fail "covsrc output file"

# A listing that fails after its log was begun: the log is completed and
# the step fails.
rm tools/covbr
coverage
[ $? = 32 ] || fail "no covbr: exit $?"
grep -q "^Cannot find :covbr$" err || fail "$(cat err)"
[ "$(tail -2 "$log" | head -1)" = "</CoverageLog>" ] || fail "log not completed"

# Without COVFILE the other collectors run.
(cd "$B" && "$vardo" -T Coverage -VV >"$WORK/out" 2>"$WORK/err")
grep -q "COVFILE environment variable not found" out || fail "$(cat out)"
grep -q "Cannot find any coverage files" err || fail "$(cat err)"
exit 0
