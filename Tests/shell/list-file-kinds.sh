# A list file, an included file, a configure_file input or a file(READ)
# source that is a named pipe or a directory is an error naming the path:
# nothing waits for a writer, and nothing reads a directory as empty; only
# include() of a directory goes on, after a warning.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }

# expect NAME TEXT COMMAND...: the command fails, without generating, and
# its output holds TEXT.  Bounded, so a pipe that is opened fails the test
# instead of hanging the suite.
expect() {
  name=$1 text=$2
  shift 2
  timeout 10 "$@" >out.log 2>&1 </dev/null
  rc=$?
  [ $rc != 124 ] || fail "$name: still waiting after 10 seconds"
  [ $rc != 0 ] || fail "$name: succeeded: $(cat out.log)"
  grep -qF -- "$text" out.log || fail "$name: lacks: $text
$(cat out.log)"
  if grep -q "Generating done" out.log; then
    fail "$name: generated: $(cat out.log)"
  fi
}

# script NAME TEXT CODE: the same for a script holding CODE.
script() {
  printf '%s\n' "$3" >script.plimo
  expect "$1" "$2" "$plimo" -P script.plimo
}

mkfifo pipe
mkdir dir
fifo_msg="\"$WORK/pipe\" is not a regular file."
dir_msg="\"$WORK/dir\" is a directory."

expect "-P pipe" "The list file $fifo_msg" "$plimo" -P pipe
expect "-P dir" "The list file $dir_msg" "$plimo" -P dir
script "include pipe" "The list file $fifo_msg" "include(pipe)"

# include() of a directory reads nothing and goes on, with a warning: old
# projects write include(<source dir> <build dir>) for include_directories.
printf '%s\n' 'include(dir RESULT_VARIABLE r)' 'include(dir OPTIONAL)' \
  'message("after [${r}]")' >script.plimo
"$plimo" -P script.plimo >out.log 2>&1 </dev/null || fail "include dir: $(cat out.log)"
[ "$(grep -c "^    $WORK/dir\$" out.log)" = 2 ] || fail "include dir: $(cat out.log)"
grep -q "include() reads nothing from the directory:" out.log &&
  grep -qx "after \[NOTFOUND\]" out.log || fail "include dir: $(cat out.log)"
mkdir ftdi build-ftdi
printf '%s\n' 'project(p C)' \
  'include(${PLIMO_CURRENT_SOURCE_DIR} ${PLIMO_CURRENT_BINARY_DIR})' \
  'add_executable(hello hello.c)' >ftdi/PlimoLists.txt
echo 'int main(void) { return 0; }' >ftdi/hello.c
(cd build-ftdi && "$plimo" ../ftdi && make) >out.log 2>&1 ||
  fail "include(source dir, build dir): $(cat out.log)"
grep -q "Plimo Warning at PlimoLists.txt:2 (include):" out.log &&
  grep -qx "    $WORK/ftdi" out.log || fail "include(source dir): $(cat out.log)"
script "configure_file pipe" "File $WORK/pipe is not a regular file." \
  "configure_file(pipe out.txt)"
script "configure_file pipe COPYONLY" "File $WORK/pipe is not a regular file." \
  "configure_file(pipe out.txt COPYONLY)"
script "file READ pipe" "file READ file $fifo_msg" "file(READ pipe v)"
[ ! -e out.txt ] || fail "configure_file wrote out.txt"

# The top list file of a project, one of a subdirectory, an initial cache.
for kind in pipe dir; do
  mkdir top-$kind sub-$kind sub-$kind/s build-$kind
  printf 'project(p NONE)\nadd_subdirectory(s)\n' >sub-$kind/PlimoLists.txt
  if [ $kind = pipe ]; then
    mkfifo top-$kind/PlimoLists.txt sub-$kind/s/PlimoLists.txt
    what="is not a regular file."
  else
    mkdir top-$kind/PlimoLists.txt sub-$kind/s/PlimoLists.txt
    what="is a directory."
  fi
  expect "top $kind" \
    "The source directory \"$WORK/top-$kind\" holds a PlimoLists.txt that $what" \
    "$plimo" -H"$WORK/top-$kind" -B"$WORK/build-$kind"
  [ ! -e build-$kind/PlimoCache.txt ] || fail "top $kind: wrote a cache"
  expect "subdirectory $kind" "at PlimoLists.txt:2 (add_subdirectory):" \
    "$plimo" -H"$WORK/sub-$kind" -B"$WORK/build-$kind"
  grep -qF "holds a PlimoLists.txt that $what" out.log ||
    fail "subdirectory $kind: $(cat out.log)"
done
mkdir good build-good
echo 'project(p NONE)' >good/PlimoLists.txt
expect "-C pipe" "The list file $fifo_msg" \
  "$plimo" -C pipe -H"$WORK/good" -B"$WORK/build-good"
exit 0
