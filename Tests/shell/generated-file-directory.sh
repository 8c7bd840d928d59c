# A generated file that cannot be put in place, because a directory stands
# where the file goes or a file where its directory goes, is reported once,
# with the file and the system's reason, and the run fails; no temporary
# file is left.
fail() { echo "$@"; exit 1; }
mkdir src
printf 'plimo_minimum_required(VERSION 2.8)
project(p C)
add_library(l STATIC l.c)
export(TARGETS l FILE ${PLIMO_BINARY_DIR}/out/l.plimo)
' >src/PlimoLists.txt
: >src/l.c

# what is in the way % expected standard error, B the build directory and
# the temporary names without their process and count
while IFS='%' read -r what expected; do
  rm -rf b && mkdir b && cd b || exit 1
  case $what in
    dir:*) mkdir -p "${what#dir:}/keep" ;;
    file:*) echo in-the-way >"${what#file:}" ;;
  esac
  "$PLIMO_BIN/plimo" ../src >../run.out 2>../run.err
  rc=$?
  [ "$rc" = 1 ] || fail "$what: exit $rc"
  got=$(sed 's/\.plimo-[0-9a-f]*-[0-9]*-[0-9]*-[0-9a-f]*\.tmp/.tmp/g' ../run.err)
  expected=$(printf "$expected" | sed "s|B/|$WORK/b/|g")
  [ "$got" = "$expected" ] ||
    fail "$(printf '%s:\n--- expected\n%s\n--- got\n%s' "$what" "$expected" "$got")"
  case $what in dir:*) [ -d "${what#dir:}/keep" ] || fail "$what: the directory was touched" ;; esac
  [ -z "$(find . -name '*.tmp')" ] || fail "$what: left $(find . -name '*.tmp')"
  cd .. || exit 1
done <<'TABLE'
dir:Makefile%Plimo Error: Cannot rename "B/Makefile.tmp" to "B/Makefile": Is a directory
dir:out/l.plimo%Plimo Error: Cannot rename "B/out/l.plimo.tmp" to "B/out/l.plimo": Is a directory\nPlimo Error at PlimoLists.txt:4 (export):\n  export could not write export file.
file:out%Plimo Error: cannot write to file "B/out/l.plimo": Not a directory\nPlimo Error at PlimoLists.txt:4 (export):\n  export could not write export file.
TABLE
exit 0
