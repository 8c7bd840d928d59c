# A source directory that is already being configured cannot be added again
# from inside itself: add_subdirectory and subdirs report it, naming the call
# that added it, and configure ends instead of nesting build directories.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
head='plimo_minimum_required(VERSION 2.8)
project(C NONE)'
# configure NAME: configures src in a fresh b, at most 60 s; the messages
# land in err with the source path shown as SRC.
configure() {
  rm -rf b && mkdir b
  (cd b && timeout 60 "$plimo" ../src >out 2>err)
  rc=$?
  [ $rc = 1 ] || fail "$1: exit $rc: $(cat b/err)"
  sed "s|$WORK/src|SRC|g" b/err >err
}

mkdir -p src/sub/a
printf '%s\nadd_subdirectory(. sub)\n' "$head" >src/PlimoLists.txt
configure "top adds itself"
check "top adds itself" "Plimo Error at PlimoLists.txt:3 (add_subdirectory):
  The source directory

    SRC

  is the top source directory and is already being configured, so adding it
  again from inside it would configure it without end." "$(cat err)"
[ -d b/sub/sub ] && fail "nested build directories: $(ls b/sub/sub)"

printf '%s\nadd_subdirectory(sub)\n' "$head" >src/PlimoLists.txt
printf 'add_subdirectory(a)\n' >src/sub/PlimoLists.txt
printf 'add_subdirectory(.. again)\n' >src/sub/a/PlimoLists.txt
configure "a subdirectory added from below"
check "a subdirectory added from below" "Plimo Error at sub/a/PlimoLists.txt:1 (add_subdirectory):
  The source directory

    SRC/sub

  is already being configured, added by

    PlimoLists.txt:3 (add_subdirectory)

  so adding it again from inside it would configure it without end." "$(cat err)"

printf '%s\nsubdirs(.)\n' "$head" >src/PlimoLists.txt
configure "subdirs"
grep -q '^Plimo Error at PlimoLists.txt:3 (subdirs):$' err &&
  grep -q 'is the top source directory and is already being configured' err ||
  fail "subdirs: $(cat err)"

# One source directory twice, side by side, is no cycle.
printf '%s\nadd_subdirectory(sub/a one)\nadd_subdirectory(sub/a two)\n' \
  "$head" >src/PlimoLists.txt
printf 'message("in ${PLIMO_CURRENT_BINARY_DIR}")\n' >src/sub/a/PlimoLists.txt
rm -rf b && mkdir b
(cd b && "$plimo" ../src >out 2>err) || fail "siblings: $(cat b/err)"
check "siblings" "in $WORK/b/one
in $WORK/b/two" "$(cat b/err)"
exit 0
