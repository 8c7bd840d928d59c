# Argument errors of the find commands: each call runs as a script of its
# own, which stops at the error.
export HOME=$WORK/home
fail() { echo "FAIL: $*"; exit 1; }
n=0
while IFS='|' read -r call message; do
  [ -n "$call" ] || continue
  n=$((n + 1))
  printf '%s\n' "$call" >case$n.plimo
  "$PLIMO_BIN/plimo" -P case$n.plimo >out 2>err && fail "$call: succeeded"
  # The message as one line, its wrapping undone.
  got=$(sed -n '2,/^$/p' err | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
  want=$(printf '%s' "$message" | tr -s ' ')
  [ "$got" = "$want" ] || fail "$call:
  expected: $want
  got:      $got"
done <<'CASES'
find_path(V)|find_path called with incorrect number of arguments
find_library(V DOC "only the documentation")|find_library called with incorrect number of arguments
find_program(V ENV UNSET_VARIABLE_OF_THE_TEST)|find_program called with incorrect number of arguments
find_library(V NO_DEFAULT_PATH)|find_library called with incorrect number of arguments
find_file(V NO_SYSTEM_PATH NO_PLIMO_PATH)|find_file called with incorrect number of arguments
find_package()|find_package called with incorrect number of arguments
find_package(Foo 1.2 1.3)|find_package called with invalid argument "1.3"
find_package(Foo EXACT 1.2 junk)|find_package called with invalid argument "junk"
find_package(Foo 1.2a)|find_package called with invalid argument "1.2a"
find_package(Foo CONFIGS sub/x.plimo)|find_package given CONFIGS option followed by invalid file name "sub/x.plimo".  The names given must be file names without a path and with a ".plimo" extension.
find_package(Foo CONFIGS x.txt)|find_package given CONFIGS option followed by invalid file name "x.txt".  The names given must be file names without a path and with a ".plimo" extension.
find_package(Foo CONFIGS c:x.plimo)|find_package given CONFIGS option followed by invalid file name "c:x.plimo".  The names given must be file names without a path and with a ".plimo" extension.
CASES
[ "$n" -gt 10 ] || fail "only $n cases ran"
[ -e "$HOME" ] && fail "an argument error touched the registry"
exit 0
