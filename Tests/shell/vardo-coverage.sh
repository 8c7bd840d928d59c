# The coverage step: real gcov on a small C program, Python trace
# listings, xdebug data written by hand, exclusions, markers, uncovered
# files, log rotation and Coverage.xml with its logs.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
command -v gcc >/dev/null && command -v gcov >/dev/null ||
  { echo "gcc and gcov are needed"; exit 77; }
unset COVFILE

S=$WORK/src
B=$WORK/build
mkdir -p "$S/lib" "$B/t"
cat >"$S/lib/a.c" <<'EOF'
#include "h.h"
int f(int x)
{
  if (x > 3)
    return 1;
  return 0;
}
int main(void)
{
  return f(2) + g();
}
EOF
echo 'static int g(void) { return 0; }' >"$S/lib/h.h"
(cd "$B/t" && gcc --coverage -c "$S/lib/a.c" -o a.o &&
  gcc --coverage a.o -o a && ./a) || fail "cannot build the program"
# A source compiled with a relative path, its object in a subdirectory.
mkdir -p "$S/rel" "$B/r/obj"
printf 'int main(void)\n{\n  return 0;\n}\n' >"$S/rel/b.c"
(cd "$B/r" && gcc --coverage -c ../../src/rel/b.c -o obj/b.o &&
  gcc --coverage obj/b.o -o b && ./b) || fail "cannot build the second program"
mkdir -p "$B/PlimoFiles"
printf '%s\n' "$B/t" "$B/r" >"$B/PlimoFiles/TargetDirectories.txt"
printf ' Core\n%s\n Fast\n' "$S/lib/a.c" >"$B/t/Labels.txt"

config() {
  printf 'SourceDirectory: %s\nBuildDirectory: %s\nCoverageCommand: %s\n' \
    "$S" "$B" "${1:-gcov}" >"$B/VardoConfiguration.ini"
}
coverage() { (cd "$B" && "$vardo" -T Coverage -V "$@" >"$WORK/out" 2>"$WORK/err"); }
tagdir() { echo "$B/Testing/$(head -1 "$B/Testing/TAG")"; }

config
coverage || fail "gcov: exit $? $(cat err)"
xml=$(tagdir)/Coverage.xml
log=$(tagdir)/CoverageLog-0.xml
[ -s err ] && fail "gcov messages: $(cat err)"
sed -n '/<Coverage>/,$p' "$xml" | sed 's/>[A-Z][a-z][a-z] [0-9][0-9] [0-9:]* [A-Z]*</>T</; s/>[0-9]\{9,\}</>N</' >summary
cat >expected <<'EOF'
<Coverage>
	<StartDateTime>T</StartDateTime>
	<StartTime>N</StartTime>
	<File Name="a.c" FullPath="./lib/a.c" Covered="true">
		<LOCTested>5</LOCTested>
		<LOCUnTested>1</LOCUnTested>
		<PercentCoverage>83.33</PercentCoverage>
		<CoverageMetric>0.94</CoverageMetric>
		<Labels>
			<Label>Core</Label>
			<Label>Fast</Label>
		</Labels>
	</File>
	<File Name="h.h" FullPath="./lib/h.h" Covered="true">
		<LOCTested>1</LOCTested>
		<LOCUnTested>0</LOCUnTested>
		<PercentCoverage>100.00</PercentCoverage>
		<CoverageMetric>1.00</CoverageMetric>
	</File>
	<File Name="b.c" FullPath="./rel/b.c" Covered="true">
		<LOCTested>2</LOCTested>
		<LOCUnTested>0</LOCUnTested>
		<PercentCoverage>100.00</PercentCoverage>
		<CoverageMetric>1.00</CoverageMetric>
	</File>
	<LOCTested>8</LOCTested>
	<LOCUntested>1</LOCUntested>
	<LOC>9</LOC>
	<PercentCoverage>88.89</PercentCoverage>
	<EndDateTime>T</EndDateTime>
	<EndTime>N</EndTime>
<ElapsedMinutes>0.00</ElapsedMinutes></Coverage>
</Site>
EOF
diff expected summary || fail "Coverage.xml"
grep -q '^		<Line Number="4" Count="0">    return 1;</Line>$' "$log" ||
  fail "log: $(cat "$log")"
grep -q '^		<Line Number="0" Count="-1">#include &quot;h.h&quot;</Line>$' "$log" ||
  fail "escaped line"
grep -q '^		<Line Number="3" Count="1">  if (x &gt; 3)</Line>$' "$log" ||
  fail "counts"
grep -q "^	Covered LOC:         8$" out || fail "summary: $(cat out)"
grep -q "^	Covered LOC:         8$" \
  "$B/Testing/Temporary/LastCoverage_$(head -1 "$B/Testing/TAG").log" ||
  fail "no step log"
ls "$B/Testing/CoverageInfo" | grep -q 'a.c.gcov$' || fail "no .gcov files"
ls "$B/Testing/CoverageInfo" | grep -q 'b.c.gcov$' || fail "no .gcov file of b.c"
ls "$B/r" | grep -q 'gcov$' && fail "a .gcov file left in the build tree"

# Exclusions and markers in either tree.
echo 'set(VARDO_CUSTOM_COVERAGE_EXCLUDE "h\\.h$")' >"$B/VardoCustom.plimo"
coverage || fail "exclude: exit $?"
grep -q 'Name="h.h"' "$xml" && fail "h.h not excluded"
grep -q 'Name="a.c"' "$xml" || fail "a.c excluded"
rm "$B/VardoCustom.plimo"
mkdir -p "$B/lib" && touch "$B/lib/.NoTolvaCoverage"
coverage || fail "marker in the build tree: exit $?"
grep -q 'Name="[ah]\.[ch]"' "$xml" && fail "marker in the build tree ignored"
grep -q 'Name="b.c"' "$xml" || fail "marker in the build tree: b.c excluded"
rm "$B/lib/.NoTolvaCoverage" && touch "$S/.NoTolvaCoverage"
coverage || fail "marker in the source tree: exit $?"
grep -q '<File ' "$xml" && fail "marker in the source tree ignored"
rm "$S/.NoTolvaCoverage"

# gcov cannot run: every data file is a fault, and the step fails.
config /no/such/gcov
coverage
[ $? = 32 ] || fail "gcov cannot run: exit $?"
grep -q "^Problem running coverage on file: $B/t/a.gcda$" err ||
  fail "$(cat err)"

# A report style that changes: the rest of that report is ignored.
cp "$B/t/a.gcda" "$B/t/b.gcda"
cat >"$WORK/fakegcov" <<'EOF'
#!/bin/sh
case "$4" in
*a.gcda) echo "File '$SRCDIR/lib/a.c'"; echo "Lines executed:50.00% of 2";
  printf '        1:    1:x\n    #####:    2:y\n' >a.gcov
  echo "Creating 'a.gcov'" ;;
*) echo "50.00% of 2 source lines executed in file $SRCDIR/lib/a.c"
  echo "Creating a.gcov." ;;
esac
EOF
chmod +x "$WORK/fakegcov"
config "$WORK/fakegcov"
SRCDIR=$S coverage
[ $? = 32 ] || fail "style conflict: exit $?"
grep -q "^Unknown gcov output style e[13]$" err || fail "$(cat err)"
rm "$B/t/b.gcda" "$B/t/a.gcda" "$B/r/obj/b.gcda"

# The note file of gcc 8 to 11 counts the length of the directory it
# records in 4-byte words; gcov runs again there for a relative source.
mkdir -p "$B/w/o" && : >"$B/w/o/w.gcda" && echo x >"$B/w/w.c"
words=$(( (${#B} + 6) / 4 ))
{ printf 'oncg*80AABCD\'"$(printf %03o $words)"'\000\000\000%s' "$B/w"
  head -c $((words * 4 - ${#B} - 2)) /dev/zero; } >"$B/w/o/w.gcno"
cat >"$WORK/fakegcov" <<'EOF'
#!/bin/sh
echo "File 'w.c'"
if [ "$(pwd)" = "$WDIR" ]; then printf '        3:    1:x\n'; fi >w.gcov
echo "Creating 'w.gcov'"
EOF
echo "$B/w" >"$B/PlimoFiles/TargetDirectories.txt"
WDIR=$B/w coverage || fail "gcc 8 note file: exit $? $(cat err)"
grep -q 'Name="w.c" FullPath="./w/w.c" Covered="true"' "$xml" ||
  fail "gcc 8 note file: $(cat "$xml")"
[ -f "$B/Testing/CoverageInfo/w.gcov" ] && [ ! -f "$B/w/w.gcov" ] ||
  fail "w.gcov not moved"
printf '%s\n' "$B/t" "$B/r" >"$B/PlimoFiles/TargetDirectories.txt"
rm -r "$B/w"

# Python trace listings, uncovered files, and xdebug data.
printf 'def f(x):\n    if x > 3:\n        return 1\n    return 0\n\n# comment line here\nfor i in range(5):\n    f(i)\n' \
  >"$S/prog.py"
(cd "$B" && python3 -m trace --count --missing -C . "$S/prog.py") ||
  fail "python3 trace"
printf 'one\ntwo\n' >"$S/lib/never.c"
echo 'set(VARDO_EXTRA_COVERAGE_GLOB "*.c")' >"$B/VardoCustom.plimo"
mkdir -p "$B/xdebugCoverage/sub"
# A serialized file name.
str() { printf 's:%d:"%s"' "$(printf %s "$1" | wc -c)" "$1"; }
printf 'a:2:{%s;a:2:{i:3;i:1;i:5;i:-1;}%s;a:1:{i:1;i:1;}}' \
  "$(str "$S/p.php")" "$(str /etc/passwd)" >"$B/xdebugCoverage/one"
printf 'l1\nl2\nl3\nl4\nl5\n' >"$S/p.php"
config
coverage || fail "python and php: exit $? $(cat err)"
sed -n '/Name="prog.py"/,/<\/File>/p' "$xml" >py
grep -q '<LOCTested>6</LOCTested>' py && grep -q '<LOCUnTested>1</LOCUnTested>' py ||
  fail "python counts: $(cat py)"
grep -q '^		<Line Number="4" Count="-1"></Line>$' "$log" || fail "empty line"
sed -n '/Name="p.php"/,/<\/File>/p' "$xml" >php
grep -q '<LOCTested>1</LOCTested>' php && grep -q '<LOCUnTested>1</LOCUnTested>' php ||
  fail "php counts: $(cat php) $(cat err)"
grep -q passwd "$xml" && fail "a file outside the trees was reported"
grep -q "^Failed to read" err && fail "php data: $(cat err)"
sed -n '/Name="never.c"/,/<\/File>/p' "$xml" >never
grep -q 'FullPath="./lib/never.c" Covered="false">' never ||
  fail "uncovered: $(cat never)"
grep -q '<PercentCoverage>0</PercentCoverage>' never || fail "uncovered zero"
rm "$B/VardoCustom.plimo"

# Listing prefixes of six to eight characters.
printf '    5: x = 12345\n>>>>>> y = 123456\n       # a comment\nshort\n123456: z = 1\n12345678: w = 1\n' \
  >"$B/mod.cover"
printf 'a\nb\nc\nd\ne\nf\n' >"$S/mod.py"
coverage
grep -q "^Currently the limit is maximum coverage of 999999$" err ||
  fail "no limit message: $(cat err)"
sed -n '/Name="mod.py"/,/<\/File>/p' "$xml" >mod
grep -q '<LOCTested>2</LOCTested>' mod && grep -q '<LOCUnTested>3</LOCUnTested>' mod ||
  fail "listing counts: $(cat mod)"
grep -q '<Line Number="4" Count="123456">e</Line>' "$log" || fail "six digits"
rm "$B/mod.cover"

# A malformed data file: the reading stops there with a message.
printf 'a:1:{s:5000:"x";a:0:{}}' >"$B/xdebugCoverage/one"
coverage
grep -q "^Failed to read file #0$" err || fail "long name: $(cat err)"
printf 'a:1:{%s;a:1:{i:20000000;i:1;}}' "$(str "$S")" >"$B/xdebugCoverage/one"
coverage
grep -q "^failed to read coverage array for file: $S$" err ||
  fail "huge line number: $(cat err)"
# A count of entries far beyond the data ends where the data ends.
printf 'a:1:{%s;a:2000000000:{i:1;i:1;' "$(str "$S/p.php")" >"$B/xdebugCoverage/one"
coverage
grep -q "^failed to read coverage array for file: $S/p.php$" err ||
  fail "truncated array: $(cat err)"

# 250 written files: logs 0, 1 and 2 with 99, 100 and 51 files.
rm -rf "$S/many" "$B/prog.cover" "$B"/*.cover && mkdir "$S/many"
data="a:250:{"
i=0
while [ $i -lt 250 ]; do
  f=$S/many/f$i.php
  echo x >"$f"
  data="$data$(str "$f");a:1:{i:1;i:1;}"
  i=$((i + 1))
done
printf '%s}' "$data" >"$B/xdebugCoverage/one"
coverage || fail "250 files: exit $? $(head -5 err)"
d=$(tagdir)
for n in 0:99 1:100 2:51; do
  c=$(grep -c '^	<File ' "$d/CoverageLog-${n%:*}.xml")
  [ "$c" = "${n#*:}" ] || echo "log ${n%:*}: $c files"
done >counts
[ -s counts ] && fail "$(cat counts)"
# The logs of an earlier run are removed.
printf 'a:1:{%s;a:1:{i:1;i:1;}}' "$(str "$S/p.php")" >"$B/xdebugCoverage/one"
coverage || fail "small run: exit $?"
[ -f "$d/CoverageLog-1.xml" ] && fail "old log kept"

# A build tree without dashboard configuration: the step works in the
# directory vardo started in; a listing outside it is never read.
P=$WORK/plain
mkdir -p "$P" "$WORK/other"
printf '    1: x = 1\n>>>>>> y = 2\n' >"$P/m.cover"
printf 'x = 1\ny = 2\n' >"$P/m.py"
cp "$P/m.cover" "$WORK/other/o.cover"
(cd "$P" && "$vardo" -T Coverage >"$WORK/out" 2>"$WORK/err") ||
  fail "unconfigured: exit $? $(cat err)"
grep -q "o\.cover" err && fail "unconfigured: read outside the tree: $(cat err)"
grep -q 'Name="m.py" FullPath="./m.py"' "$P/Testing/$(head -1 "$P/Testing/TAG")/Coverage.xml" ||
  fail "unconfigured: $(cat out err)"
ls "$P"/Testing/Temporary/LastCoverage_*.log >/dev/null || fail "unconfigured: no log"
exit 0
