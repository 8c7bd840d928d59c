# Advanced mode and delete: "t" shows the advanced rows too; "d" removes
# the current entry and selects the next row, the previous one on the
# last row, the new first row on the first; deleting the last row leaves
# the "EMPTY CACHE" placeholder, on which "d" does nothing.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
# Configure stops at the generator, so the saved cache is the editor's.
echo 'PLIMO_GENERATOR:INTERNAL=Nosuch' >>"$WORK/build/PlimoCache.txt"
tp_start .
tp_wait 4 " USE_FOO                          ON"

tp_keys t
tp_wait 23 "Press [t] to toggle advanced mode (Currently On)"
check "advanced rows" " DATA_DIR                         /tmp
 GREETING                         hello
 TOOL_FILE                        /bin/sh
 USE_BAR                          OFF
 USE_FOO                          ON" "$(tp_screen | sed -n 2,6p)"
tp_keys Down Down d
tp_wait 3 " USE_BAR                          OFF"
tp_wait_status "USE_BAR: Use bar"
tp_keys t
tp_wait 23 "Press [t] to toggle advanced mode (Currently Off)"
check "normal rows" " DATA_DIR                         /tmp
 GREETING                         hello
 USE_BAR                          OFF
 USE_FOO                          ON" "$(tp_screen | sed -n 2,6p)"

# The redraw of "t" starts on the first row.
tp_wait_status "DATA_DIR: Data directory"
tp_keys d
tp_wait 1 " GREETING                         hello"
tp_wait_status "GREETING: The greeting"
tp_keys Down d
tp_wait 2 " USE_FOO                          ON"
tp_wait_status "USE_FOO: Use foo"
tp_keys d
tp_wait 2 ""
tp_wait_status "GREETING: The greeting"
tp_keys d
tp_wait 1 " EMPTY CACHE"
check "placeholder" " EMPTY CACHE" "$(tp_screen | sed -n 2,18p | sed '/^ *$/d')"
check "placeholder status" "EMPTY CACHE:" "$(tp_row 19)"
tp_keys d Down Enter /
tp_wait_status "Search:"
tp_keys -l E
tp_keys Enter
tp_wait_status "EMPTY CACHE:"
check "still the placeholder" " EMPTY CACHE" "$(tp_row 1)"

# "c" saves the cache without the deleted entries.
tp_keys c
if [ "$(tp_wait_pass)" = messages ]; then
  tp_keys e
fi
tp_wait 23 "Press [t] to toggle advanced mode (Currently Off)"
cache=$WORK/build/PlimoCache.txt
for name in DATA_DIR GREETING TOOL_FILE USE_BAR USE_FOO; do
  grep -q "^$name:" "$cache" && fail "$name still cached"
done
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
exit 0
