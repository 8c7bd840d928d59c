# A changed list file runs plimo again before the build, and what it
# changed reaches the build; regenerating without a change relinks
# nothing.
. "$SRC/../../lib/project.sh"
cp "$SRC"/PlimoLists.txt "$SRC"/main.c "$WORK"
SRC=$WORK
project_configure
project_make
[ "$(./app)" = plain ] || fail "first run: $(./app)"

"$PLIMO_BIN/plimo" . >regenerate.log 2>&1 || fail "regenerate: $(cat regenerate.log)"
project_make
[ "$(cat make.log)" = "[100%] Built target app" ] ||
  fail "unchanged regeneration rebuilt: $(cat make.log)"

sleep 1
echo 'add_definitions(-DCHANGED)' >>"$WORK/PlimoLists.txt"
project_make
grep -q -- '-- Configuring done' make.log || fail "plimo did not run: $(cat make.log)"
grep -q 'Building C object PlimoFiles/app.dir/main.c.o' make.log ||
  fail "not rebuilt: $(cat make.log)"
[ "$(./app)" = changed ] || fail "run after change: $(./app)"
exit 0
