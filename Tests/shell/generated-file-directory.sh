# A generated file that cannot be put in place because a directory stands
# where its temporary file or the file itself goes is reported once, with
# the file and the system's reason, and the run fails.
fail() { echo "$@"; exit 1; }
mkdir src
printf 'plimo_minimum_required(VERSION 2.8)
project(p C)
add_library(l STATIC l.c)
export(TARGETS l FILE ${PLIMO_BINARY_DIR}/l.plimo)
' >src/PlimoLists.txt
: >src/l.c

# directory in the way % expected standard error, B the build directory
while IFS='%' read -r dir expected; do
  rm -rf b && mkdir -p "b/$dir/keep" && cd b || exit 1
  "$PLIMO_BIN/plimo" ../src >out 2>err
  rc=$?
  [ "$rc" = 1 ] || fail "$dir: exit $rc"
  got=$(cat err)
  expected=$(printf "$expected" | sed "s|B/|$WORK/b/|g")
  [ "$got" = "$expected" ] ||
    fail "$(printf '%s:\n--- expected\n%s\n--- got\n%s' "$dir" "$expected" "$got")"
  [ -d "$dir/keep" ] || fail "$dir: the directory was touched"
  cd .. || exit 1
done <<'TABLE'
Makefile.tmp%Plimo Error: Cannot open file for write: B/Makefile.tmp\nPlimo Error: : System Error: Is a directory
Makefile%Plimo Error: Cannot rename "B/Makefile.tmp" to "B/Makefile": Is a directory
l.plimo.tmp%Plimo Error: cannot write to file "B/l.plimo": Is a directory\nPlimo Error at PlimoLists.txt:4 (export):\n  export could not write export file.
TABLE
exit 0
