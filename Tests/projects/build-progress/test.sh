# Progress of a two-source target in order; on a terminal the compile
# lines are green, the link line bold red and the scan line bold magenta,
# and COLOR=OFF turns the colours off.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
project_configure
project_make
check "progress" "Scanning dependencies of target two
[ 50%] Building C object PlimoFiles/two.dir/first.c.o
[100%] Building C object PlimoFiles/two.dir/second.c.o
Linking C executable two
[100%] Built target two" "$(cat make.log)"

if ! script -qec true /dev/null >/dev/null 2>&1; then
  echo "SKIP: no script(1) for a terminal"
  exit 77
fi
tty_make() { # make arguments, on a terminal; the output with visible escapes
  make clean >/dev/null 2>&1
  rm -f PlimoFiles/two.dir/depend.internal
  TERM=xterm script -qec "make $*" /dev/null </dev/null >tty.log 2>&1
  tr -d '\r' <tty.log | cat -v
}
esc='\^\[\['
out=$(tty_make)
echo "$out" | grep -q "${esc}35m${esc}1mScanning dependencies of target two" ||
  fail "scan colour: $out"
echo "$out" | grep -q "${esc}32mBuilding C object PlimoFiles/two.dir/first.c.o" ||
  fail "compile colour: $out"
echo "$out" | grep -q "${esc}31m${esc}1mLinking C executable two" ||
  fail "link colour: $out"
out=$(tty_make COLOR=OFF)
echo "$out" | grep -q '\^\[' && fail "COLOR=OFF: $out"
echo "$out" | grep -q 'Linking C executable two' || fail "COLOR=OFF output: $out"
exit 0
