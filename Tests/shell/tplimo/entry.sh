# The entry: a screen below 65 x 6 at start, a cache that cannot be
# loaded, a source tree that fails the pre-configure checks, a configure
# that fails them later, input that ends, and the joined -H and -B of
# "make edit_cache".
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree

too_small="Window is too small. A size of at least 65 x 6 is required to run tplimo."
for size in "64 24" "80 5"; do
  TP_COLS=${size% *} TP_ROWS=${size#* }
  tp_start .
  check "status at $size" 1 "$(tp_wait_exit)"
  check "message at $size" "$too_small" "$(cat "$WORK/stderr")"
done
TP_COLS=80 TP_ROWS=24
[ -e "$WORK/build/tplimolog.txt" ] && fail "log written without -debug"

# Without plimo beside it the driver finds no program paths.
mkdir "$WORK/alone"
cp "$tplimo" "$WORK/alone/tplimo"
tplimo=$WORK/alone/tplimo
tp_start .
check "load failure status" 1 "$(tp_wait_exit)"
check "load failure" "Plimo Error: Plimo executable cannot be found at $WORK/alone/plimo
Error running plimo::LoadCache().  Aborting." "$(cat "$WORK/stderr")"
tplimo=$PLIMO_BIN/tplimo

# A source tree without PlimoLists.txt: the messages, then the end.
mkdir "$WORK/empty"
sed "s|^PLIMO_HOME_DIRECTORY:INTERNAL=.*|PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/empty|" \
  "$WORK/build/PlimoCache.txt" >"$WORK/empty.cache"
cp "$WORK/build/PlimoCache.txt" "$WORK/good.cache"
cp "$WORK/empty.cache" "$WORK/build/PlimoCache.txt"
tp_start .
tp_wait 20 "Errors occurred during the last pass."
check "pre-configure message" "Plimo Error: The source directory \"$WORK/empty\" does not appear to contain PlimoLists.txt. Specify --help for usage, or press the help button on the Plimo GUI." \
  "$(tp_text 1 18)"
tp_keys e
check "pre-configure status" 0 "$(tp_wait_exit)"
[ -s "$WORK/stderr" ] && fail "error output: $(cat "$WORK/stderr")"

# The same found by "c": the main form is drawn again at once and the
# loop goes on.
cp "$WORK/good.cache" "$WORK/build/PlimoCache.txt"
tp_start .
tp_wait 4 " USE_FOO                          ON"
mv "$WORK/src/PlimoLists.txt" "$WORK/src/Lists.txt"
tp_keys c
tp_wait 20 "Errors occurred during the last pass."
check "configure message" "Plimo Error: The source directory \"$WORK/src\" does not appear to contain PlimoLists.txt. Specify --help for usage, or press the help button on the Plimo GUI." \
  "$(tp_text 1 18)"
tp_keys e
tp_wait 4 " USE_FOO                          ON"
tp_wait_status "DATA_DIR: Data directory"
tp_keys l
tp_wait 20 "Errors occurred during the last pass."
check "messages kept" "Plimo Error: The source directory \"$WORK/src\" does not appear to contain PlimoLists.txt. Specify --help for usage, or press the help button on the Plimo GUI." \
  "$(tp_text 1 18)"
tp_keys e q
check "exit after -2" 0 "$(tp_wait_exit)"
mv "$WORK/src/Lists.txt" "$WORK/src/PlimoLists.txt"

# Input that ends ends the editor.
tp_tmux new-session -d -x 80 -y 24 \
  "cd '$WORK/build' && '$tplimo' . </dev/null 2>'$WORK/stderr'; echo \$? >'$WORK/rc'"
check "closed input" 0 "$(tp_wait_exit)"
rm -f "$WORK/rc"

# The joined directory options reach the driver.
tp_tmux new-session -d -x 80 -y 24 \
  "cd / && '$tplimo' '-H$WORK/src' '-B$WORK/build' 2>'$WORK/stderr'; echo \$? >'$WORK/rc'"
tp_wait 4 " USE_FOO                          ON"
tp_keys q
check "joined -H -B" 0 "$(tp_wait_exit)"
exit 0
