# plimo -E plimo_progress_start and plimo_progress_report: the progress
# directory and the percentages.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
start() { "$P" -E plimo_progress_start pf "$1" >out 2>err || fail "start $1: exit $?"; }
report() { "$P" -E plimo_progress_report pf "$@" >out 2>err || fail "report $*: exit $?"; }

mkdir pf
# A count that names no file is read as a number.
start 5
[ "$(cat pf/Progress/count.txt)" = 5 ] || fail "count 5"
[ "$(wc -c <pf/Progress/count.txt)" = 2 ] || fail "count.txt must hold digits and a line end"
touch pf/Progress/stale
start 0
[ -e pf/Progress ] && fail "count 0 must remove the progress directory"

# A marks file: %i reads hexadecimal, octal and decimal numbers.
for c in '0x10:16' '010:8' ' 12:12'; do
  printf '%s\n' "${c%%:*}" >progress.marks
  start progress.marks
  [ "$(cat pf/Progress/count.txt)" = "${c#*:}" ] || fail "marks '${c%%:*}': $(cat pf/Progress/count.txt)"
done
printf 'letters\n' >progress.marks
start progress.marks
[ "$(cat err)" = "Could not read from count file." ] || fail "count message: $(cat err)"
[ -e pf/Progress ] && fail "an unreadable count must leave no progress directory"

# Without count.txt a report prints nothing and writes no mark.
report 3 4
[ -s out ] || [ -s err ] && fail "report without count.txt printed"
[ -e pf/Progress/3 ] && fail "report without count.txt wrote a mark"

start 8
report 3 4
[ "$(cat out)" = "[ 25%] " ] || fail "report 3 4: '$(cat out)'"
[ "$(cat pf/Progress/3)" = empty ] && [ "$(wc -c <pf/Progress/3)" = 5 ] || fail "mark content"
report 4
[ "$(cat out)" = "[ 25%] " ] || fail "a repeated mark raised the percentage: '$(cat out)'"
report 1 2 5 6 7 8
[ "$(cat out)" = "[100%] " ] || fail "all marks: '$(cat out)'"

start 7
report 1 2
[ "$(cat out)" = "[ 28%] " ] || fail "2 of 7: '$(cat out)'"

# A total that cannot be read still writes the marks and succeeds.
printf 'junk' >pf/Progress/count.txt
report 9
[ "$(cat err)" = "Could not read from progress file." ] || fail "total message: $(cat err)"
[ -f pf/Progress/9 ] || fail "mark with a bad total"
printf '0\n' >pf/Progress/count.txt
report 10
[ -f pf/Progress/10 ] || fail "mark with a zero total"

# A mark name with a slash would leave the progress directory: refused.
"$P" -E plimo_progress_report pf ../escape 11 >out 2>err; rc=$?
[ $rc = 1 ] || fail "bad mark name: exit $rc"
grep -q '^Plimo Error: Invalid progress mark name: ../escape' err || fail "bad mark message: $(cat err)"
[ -e pf/escape ] && fail "mark written outside the progress directory"
[ -f pf/Progress/11 ] || fail "good mark beside a bad one"
# The colour echo of a rule reports its marks in the same process, then
# prints its message; the marks are separated by commas, and none at all
# still shows the percentage.
echo_progress() {
  "$P" -E plimo_echo_color --switch=OFF --progress-dir=pf "--progress-num=$1" \
    --green "$2" >out 2>err || fail "echo with marks $1: exit $?"
}
start 4
echo_progress 1 'Building C object a.o'
[ "$(cat out)" = "[ 25%] Building C object a.o" ] || fail "echo 1: '$(cat out)'"
[ "$(cat pf/Progress/1)" = empty ] || fail "echo wrote no mark"
echo_progress 2,3 'Built target a'
[ "$(cat out)" = "[ 75%] Built target a" ] || fail "echo 2,3: '$(cat out)'"
echo_progress '' 'Built target b'
[ "$(cat out)" = "[ 75%] Built target b" ] || fail "echo without marks: '$(cat out)'"
"$P" -E plimo_echo_color --progress-dir=pf --progress-num=../x m >out 2>err
[ $? = 1 ] || fail "echo with a bad mark must fail"
[ -e pf/x ] && fail "echo wrote a mark outside the progress directory"
exit 0
