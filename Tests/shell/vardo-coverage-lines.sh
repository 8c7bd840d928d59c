# The lines of coverage listings: well-formed ones counted right however
# long or odd (real gcov on template instances and a 100000-character
# line), malformed ones of every reader skipped with one warning naming
# the file and line, and a flood of them cut short.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
command -v g++ >/dev/null && command -v gcov >/dev/null ||
  { echo "g++ and gcov are needed"; exit 77; }
unset COVFILE

S=$WORK/src
B=$WORK/build
mkdir -p "$S" "$B/t" "$B/PlimoFiles"
ones=$(printf ' + 1%.0s' $(seq 25000))
cat >"$S/t.cpp" <<SOURCE
template <typename T>
T add(T a, T b)
{
  if (a > b)
    return a;
  return a + b;
}
int f(int x)
{
  return x$ones;
}
int main()
{
  int r = add(1, 2);
  double d = add(1.0, 2.0);
  return r + (int)d - 6 + add(3, 1) - 3 + f(0) - 25000;
}
SOURCE
(cd "$B/t" && g++ --coverage -c "$S/t.cpp" -o t.o && g++ --coverage t.o -o t &&
  ./t) || fail "cannot build the program"
echo "$B/t" >"$B/PlimoFiles/TargetDirectories.txt"
printf 'SourceDirectory: %s\nBuildDirectory: %s\nCoverageCommand: %s\n' \
  "$S" "$B" "$WORK/gcov" >"$B/VardoConfiguration.ini"
# Real gcov; with DAMAGE set, lines that no gcov writes are added to each
# listing it made.
cat >"$WORK/gcov" <<'SCRIPT'
#!/bin/sh
out=$(gcov "$@"); status=$?
printf '%s\n' "$out"
[ -n "$DAMAGE" ] && printf '%s\n' "$out" |
  sed -n "s/^Creating '\(.*\)'$/\1/p" | while read -r f; do
    { echo "not a gcov line"; printf '\001\002\377\376 binary\n'
      head -c 100000 /dev/zero | tr '\0' x; echo
      echo "       -5:    3:{"; } >>"$f"
  done
exit $status
SCRIPT
chmod +x "$WORK/gcov"
coverage() { (cd "$B" && "$vardo" -T Coverage "$@" >"$WORK/out" 2>"$WORK/err"); }
counts() { # file: the counts of its lines in the coverage log
  sed -n "/<File Name=\"$1\"/,/<\/File>/p" "$log" |
    sed -n 's/.*<Line Number="[0-9]*" Count="\([-0-9]*\)">.*/\1/p' | tr '\n' ' '
}

coverage || fail "gcov: exit $? $(cat err)"
[ -s err ] && fail "warnings for a well-formed listing: $(cat err)"
log=$B/Testing/$(head -1 "$B/Testing/TAG")/CoverageLog-0.xml
# The lines of each instance are not added to the totals once more.
[ "$(counts t.cpp)" = "-1 3 -1 3 1 2 -1 1 -1 1 -1 1 -1 1 1 1 -1 " ] ||
  fail "gcov counts: $(counts t.cpp)"

# Damaged listings of gcov, a Python trace listing and xdebug data.
printf 'a\nb\nc\nd\n' >"$S/m.py"
printf '   -5: y = 2\n    3: x = 1\n  abc: z = 3\n>>>>>> w = 4\nshort\n' \
  >"$B/m.cover"
printf 'l1\nl2\nl3\nl4\nl5\n' >"$S/p.php"
mkdir "$B/xdebugCoverage"
printf 'a:1:{s:%d:"%s";a:5:{i:3;i:1;i:4;i:-2;i:5;i:-1;i:6;i:-7;i:x;i:1;}}' \
  $((${#S} + 6)) "$S/p.php" >"$B/xdebugCoverage/one"
DAMAGE=1 coverage || fail "damaged: exit $? $(cat err)"
gcovfile=$(ls "$B"/Testing/CoverageInfo/*t.cpp.gcov)
n=$(wc -l <"$gcovfile")
w="malformed coverage line skipped"
cat >expected <<WARNINGS
Warning: $gcovfile:$((n - 3)): $w (not count:line:source)
Warning: $gcovfile:$((n - 2)): $w (not count:line:source)
Warning: $gcovfile:$((n - 1)): $w (not count:line:source)
Warning: $gcovfile:$n: $w (count below -1)
Warning: $B/m.cover:1: $w (count below -1)
Warning: $B/m.cover:3: $w (not a count)
Warning: $B/m.cover:5: $w (no run count)
Warning: $S/p.php:6: $w (count below -2 in $B/xdebugCoverage/one)
Warning: $S/p.php:?: $w (no line number in $B/xdebugCoverage/one)
WARNINGS
diff expected err || fail "warnings"
[ "$(counts t.cpp)" = "-1 3 -1 3 1 2 -1 1 -1 1 -1 1 -1 1 1 1 -1 " ] ||
  fail "damaged gcov counts: $(counts t.cpp)"
[ "$(counts m.py)" = "-1 3 -1 0 " ] || fail "python counts: $(counts m.py)"
# xdebug: -1 never ran, -2 no code.
[ "$(counts p.php)" = "-1 -1 1 -1 0 " ] || fail "php counts: $(counts p.php)"

# A flood of malformed lines: ten warnings, then one with the rest.
rm -r "$B/xdebugCoverage"
seq 25 | sed 's/^/garbage line /' >"$B/m.cover"
coverage || fail "flood: exit $? $(cat err)"
[ "$(grep -c "^Warning: $B/m.cover:[0-9]*: $w" err)" = 10 ] ||
  fail "flood: $(cat err)"
grep -qxF "Warning: $B/m.cover: 15 more malformed coverage lines skipped" err ||
  fail "flood: $(cat err)"
exit 0
