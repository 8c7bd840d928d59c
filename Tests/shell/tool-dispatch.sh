# plimo -E: word matching, argument counts, the usage text and the echoes.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

"$P" --version >version.out || fail "no version"
version=$(sed 's/^plimo version //' version.out)

# The usage, byte for byte, as stderr shows it: Error's prefix, the text and
# one more line end.
{
  printf 'Plimo Error: plimo version %s\n' "$version"
  printf 'Usage: %s -E [command] [arguments ...]\n' "$P"
  cat <<'USAGE'
Available commands: 
  chdir dir cmd [args]...   - run command in a given directory
  rename oldname newname    - rename a file or directory (on one volume)
  copy file destination     - copy file to destination (either file or directory)
  copy_if_different in-file out-file  - copy file if input has changed
  copy_directory source destination   - copy directory 'source' content to directory 'destination'
  compare_files file1 file2 - check if file1 is same as file2
  echo [string]...          - displays arguments as text
  echo_append [string]...   - displays arguments as text but no new line
  environment               - display the current environment
  make_directory dir        - create a directory
  md5sum file1 [...]        - compute md5sum of files
  remove_directory dir      - remove a directory and its contents
  remove [-f] file1 file2 ... - remove the file(s), use -f to force it
  tar [cxt][vfz][cvfj] file.tar file/dir1 file/dir2 ... - create a tar archive
  time command [args] ...   - run command and return elapsed time
  touch file                - touch a file.
  touch_nocreate file       - touch a file but do not create it.
  build build_dir           - build the project in build_dir.
  create_symlink old new    - create a symbolic link new -> old

USAGE
} >usage.want

# Each line: the arguments after -E that must end in the usage.
while read -r line; do
  # shellcheck disable=SC2086
  "$P" -E $line >out 2>err
  rc=$?
  [ $rc = 1 ] || fail "'$line': exit $rc"
  [ -s out ] && fail "'$line': wrote to stdout"
  cmp -s err usage.want || { diff usage.want err; fail "'$line': usage differs"; }
done <<'CASES'

help
build somedir
COPY a b
copy a
copy a b c
make_directory
make_directory a b
remove
tar cf
chdir onlydir
plimo_progress_start onlydir
plimo_symlink_library a b
plimo_depends a b c
plimo_copy_f90_mod onlyone
create_symlink a
CASES
[ -e a ] && fail "a failed dispatch created a file"

[ "$("$P" -E echo)" = "" ] || fail "echo with no words"
"$P" -E echo >out; [ "$(wc -c <out)" = 1 ] || fail "echo must write one line end"
[ "$("$P" -E echo a b)" = "a b" ] || fail "echo a b"
[ "$("$P" -E echo " x " y)" = " x  y" ] || fail "echo keeps blanks inside words"
"$P" -E echo_append a b >out || fail "echo_append exit"
[ "$(cat out; echo .)" = "a b." ] || fail "echo_append must not end the line"
"$P" -E echo_append >out; [ -s out ] && fail "echo_append with no words writes"

PLIMO_TOOL_TEST_VAR='v=1' "$P" -E environment >out || fail "environment exit"
grep -qx 'PLIMO_TOOL_TEST_VAR=v=1' out || fail "environment lacks the variable"

"$P" -E plimo_unimplemented_variable >out 2>err; rc=$?
[ $rc = 1 ] || fail "unimplemented_variable exit $rc"
[ "$(cat err)" = "Feature not implemented for this platform." ] || fail "unimplemented: $(cat err)"
"$P" -E plimo_unimplemented_variable PLIMO_AR >out 2>err
[ "$(cat err)" = "Feature not implemented for this platform.  Variable PLIMO_AR is not set." ] \
  || fail "unimplemented with name: $(cat err)"
"$P" -E plimo_unimplemented_variable A B >out 2>err
[ "$(cat err)" = "Feature not implemented for this platform." ] || fail "unimplemented with two names"
exit 0
