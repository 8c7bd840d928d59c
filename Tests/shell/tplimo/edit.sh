# Editing rows: Enter toggles an ON/OFF row; Enter starts editing a text
# row, Esc restores it, Enter or a row key keeps the typed text; Backspace
# and Delete at the first column do nothing; Tab completes paths.  "c"
# writes the changed values into the cache in the form the cache keeps.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
# A true word other than ON stays as it is while the row shows ON.
sed -i 's/^USE_FOO:BOOL=ON$/USE_FOO:BOOL=yes/' "$WORK/build/PlimoCache.txt"
mkdir -p "$WORK/comp/alpha" "$WORK/comp/alps" "$WORK/comp/empty"
: >"$WORK/comp/alpfile"
tp_start .
tp_wait 4 " USE_FOO                          ON"

# ON/OFF rows.
tp_keys Down Down
tp_wait_status "USE_BAR: Use bar"
tp_keys Enter
tp_wait 3 " USE_BAR                          ON"
tp_keys Enter
tp_wait 3 " USE_BAR                          OFF"
tp_keys Enter
tp_wait 3 " USE_BAR                          ON"

# Esc restores the text of a text row.  Typing at the first column
# replaces the whole text.
tp_keys Up Enter
tp_wait 21 "Editing option, press [enter] to leave edit."
check "edit mode hides the keys" "" "$(tp_screen | sed -n 21p; tp_screen | sed -n 23,24p)"
tp_keys -l XY
tp_wait 2 " GREETING                         XY"
tp_keys Escape
tp_wait 2 " GREETING                         hello"
tp_wait 21 "Press [c] to configure"

# Enter keeps the text; so does a row key, which then moves on.
tp_keys Enter End
tp_keys -l '!'
tp_wait 2 " GREETING                         hello!"
tp_keys Enter
tp_wait 21 "Press [c] to configure"
tp_keys Enter End
tp_keys -l '?'
tp_wait 2 " GREETING                         hello!?"
tp_keys Down
tp_wait_status "USE_BAR: Use bar"
check "kept after a row key" " GREETING                         hello!?" "$(tp_row 2)"

# At the first column Backspace and Delete do nothing.
tp_keys Up Enter BSpace DC Enter Up
tp_wait_status "DATA_DIR: Data directory"
check "backspace at column 0" " GREETING                         hello!?" "$(tp_row 2)"

# Tab on a path row: the first directory with the prefix, then the next,
# then the first again; files are not offered.
tp_keys Enter C-k
tp_keys -l "$WORK/comp/al"
tp_keys Tab
tp_wait - "$WORK/comp/alp"
first=$(tp_row 1 | sed 's/^ DATA_DIR *//')
tp_keys Tab
second=$(tp_wait_change 1 " DATA_DIR                         $first" | sed 's/^ DATA_DIR *//')
tp_keys Tab
third=$(tp_wait_change 1 " DATA_DIR                         $second" | sed 's/^ DATA_DIR *//')
check "two matches" "$WORK/comp/alpha/ $WORK/comp/alps/" \
  "$(printf '%s\n%s\n' "$first" "$second" | sort | tr '\n' ' ' | sed 's/ $//')"
check "cycle wraps" "$first" "$third"
# An empty directory gains one more slash on each Tab.
tp_keys C-a C-k
tp_keys -l "$WORK/comp/empty/"
tp_keys Tab
tp_wait 1 " DATA_DIR                         $WORK/comp/empty//"
tp_keys Tab
tp_wait 1 " DATA_DIR                         $WORK/comp/empty///"
# Backslashes and a trailing separator are stored as the cache keeps paths.
tp_keys C-a C-k
tp_keys -l 'x\y\' 
tp_keys Enter
tp_wait 1 ' DATA_DIR                         x\y\'

# A file-path row (advanced) completes to files too.
tp_keys t
tp_wait 5 " USE_FOO                          ON"
tp_wait 3 " TOOL_FILE                        /bin/sh"
tp_keys Down Down Enter C-k
tp_keys -l "$WORK/comp/alpf"
tp_keys Tab
tp_wait 3 " TOOL_FILE                        $WORK/comp/alpfile"
tp_keys Enter

# Without a generator the pass ends with errors; the values are saved
# before it runs.
tp_keys c
if [ "$(tp_wait_pass)" = messages ]; then
  tp_keys e
fi
tp_wait 23 "Press [t] to toggle advanced mode (Currently On)"
cache=$WORK/build/PlimoCache.txt
for line in 'USE_BAR:BOOL=ON' 'USE_BAR-MODIFIED:INTERNAL=ON' \
            'USE_FOO:BOOL=yes' 'GREETING:STRING=hello!?' \
            'GREETING-MODIFIED:INTERNAL=ON' 'DATA_DIR:PATH=x/y' \
            "TOOL_FILE:FILEPATH=$WORK/comp/alpfile"; do
  grep -qxF "$line" "$cache" || fail "no line $line in the cache:
$(cat "$cache")"
done
grep -q '^USE_FOO-MODIFIED' "$cache" && fail "USE_FOO marked modified"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
exit 0
