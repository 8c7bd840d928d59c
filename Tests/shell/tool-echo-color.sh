# plimo -E plimo_echo_color: options, texts and line ends; colours where a
# terminal can be had.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

# Not a terminal: the texts come out plain, each with its own line end
# unless --no-newline came before it; trailing options do nothing.
"$P" -E plimo_echo_color --switch=ON --red x --bold y --no-newline a b --newline >out 2>err \
  || fail "exit $?"
printf 'x\ny\nab' >want
cmp -s want out || fail "plain output: $(od -c out)"
[ -s err ] && fail "stderr: $(cat err)"
"$P" -E plimo_echo_color --no-newline a --newline b >out || fail "exit"
[ "$(cat out)" = "ab" ] || fail "--newline: $(cat out)"
# After "--" every word is text, another "--" too; the options before it
# still hold.
"$P" -E plimo_echo_color --no-newline -- --bold --progress-dir=pf -- x >out 2>err ||
  fail "--: exit $?"
[ "$(cat out)" = "--bold--progress-dir=pf--x" ] || fail "--: $(cat out)"
[ -e pf ] && fail "--: an option after -- was read"
"$P" -E plimo_echo_color >out || fail "no arguments"
[ -s out ] && fail "no arguments printed"

# Each line leaves in one write, the progress mark with its message, so
# that the lines of a parallel make do not mix; a mark alone is one write
# too.  The helper shows each write as one line.
if command -v python3 >/dev/null 2>&1; then
  records() { python3 "$SRC/../helpers/write-records.py" "$P" -E "$@"; }
  records plimo_progress_start "$WORK" 4 >/dev/null || fail "progress start"
  records plimo_echo_color --progress-dir="$WORK" --progress-num=1 --green -- \
    'Building C object x.o' 'second' >out || fail "records: exit"
  printf '%s\n' '[ 25%] Building C object x.o\n' 'second\n' >want
  cmp -s want out || fail "writes of a mark and its message: $(cat out)"
  records plimo_progress_report "$WORK" 2 >out || fail "report: exit"
  [ "$(cat out)" = "[ 50%] " ] || fail "writes of a report: $(cat out)"
else
  echo "no python3: the writes are not counted"
fi

# A terminal through script(1), when it is there.
if ! script -qec true /dev/null >/dev/null 2>&1; then
  echo "no script(1): terminal colours not checked"
  exit 0
fi
tty_echo() {
  TERM=xterm script -qec "'$P' -E plimo_echo_color $*" /dev/null >tty.out 2>&1 </dev/null
  od -An -c tty.out | tr -d ' \n'
}
esc='033\['
tty_echo --red --bold x | grep -q "${esc}31m" || fail "--red --bold: no red"
tty_echo --red --bold x | grep -q "${esc}1m" || fail "--red --bold: no bold"
tty_echo --bold --red x | grep -q "${esc}31m" || fail "--bold --red: no red"
tty_echo --bold --red x | grep -q "${esc}1m" && fail "--bold --red: bold kept"
tty_echo --switch=OFF --red x | grep -q "${esc}" && fail "--switch=OFF coloured"
tty_echo --switch= --red x | grep -q "${esc}31m" || fail "empty --switch= turned colour off"
tty_echo --switch=OFF --switch= --red x | grep -q "${esc}" && fail "empty --switch= must keep OFF"
tty_echo --cyan x | grep -q "${esc}36m" || fail "--cyan"
exit 0
