# Window-size changes: the form is laid out again at the new size; below
# the start width or 6 rows only the too-small message shows and only "q"
# acts; a redraw ends edit mode; 6 rows show no entry row and only "q",
# "h", "l" and "t" act; a message screen follows the size too.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
tp_start .
tp_wait 4 " USE_FOO                          ON"
resize() { tp_tmux resize-window -x "$1" -y "$2"; }

resize 100 30
tp_wait 25 "DATA_DIR: Data directory"
check "larger" "                                                     Page 1 of 1
 DATA_DIR                         /tmp" "$(tp_screen | sed -n 1,2p)"
check "version right-aligned" "$(printf '%100s' 'Plimo Version 2.8.4')" "$(tp_row 26)"
check "keys" "Press [c] to configure
Press [h] for help         Press [q] to quit without generating
Press [t] to toggle advanced mode (Currently Off)" "$(tp_screen | sed -n 28,30p)"

# Narrower than at the start: too small.
resize 70 30
tp_wait 0 "Window is too small. A size of at least 80x6 is required."
[ -z "$(tp_screen | sed -n 2,30p | tr -d ' \n')" ] || fail "more than the message: $(tp_screen)"
resize 80 24
tp_wait_status "DATA_DIR: Data directory"
tp_keys Down
tp_wait_status "GREETING: The greeting"

# Editing, then too few rows, then back: the redraw ended edit mode.
tp_keys Enter
tp_wait 21 "Editing option, press [enter] to leave edit."
resize 80 5
tp_wait 0 "Window is too small. A size of at least 80x6 is required."
tp_keys -l x
resize 80 24
tp_wait 21 "Press [c] to configure"
check "value kept" " GREETING                         hello" "$(tp_row 2)"
# The new layout starts on the first row.
tp_wait_status "DATA_DIR: Data directory"

# Six rows: no entry row; navigation does nothing, "t", "h" and "e" act.
resize 80 6
tp_wait 3 "Press [c] to configure"
check "six rows" "


Press [c] to configure
Press [h] for help         Press [q] to quit without generating
Press [t] to toggle advanced mode (Currently Off)" "$(tp_screen | sed '3s/ *Plimo Version 2.8.4$//')"
tp_keys Down Enter d t
tp_wait 5 "Press [t] to toggle advanced mode (Currently On)"
tp_keys h
tp_wait 4 "Press [e] to exit help"
check "help title" "Help." "$(tp_row 2)"
tp_keys e
tp_wait 5 "Press [t] to toggle advanced mode (Currently On)"
resize 80 24
tp_wait 3 " TOOL_FILE                        /bin/sh"
check "rows kept" " USE_BAR                          OFF" "$(tp_row 4)"

# A message screen follows the size, from the start of its text.
tp_keys h
tp_wait 22 "Press [e] to exit help"
tp_keys Down Down
tp_wait 1 " Current option is: DATA_DIR"
resize 100 30
tp_wait 28 "Press [e] to exit help"
check "help laid out again" " Welcome to tplimo, curses based user interface for Plimo." "$(tp_row 1)"
check "help title row" "Help." "$(tp_row 26)"
tp_keys e
tp_wait 25 "DATA_DIR: Data directory"

# On a screen that is too small every key but "q" is dropped: neither the
# toggle nor the configure happens, and "q" quits.
resize 64 30
tp_wait 0 "Window is too small. A size of at least 80x6 is required."
tp_keys Down Down Down Enter c q
check "exit status" 0 "$(tp_wait_exit)"
grep -qx 'USE_BAR:BOOL=OFF' "$WORK/build/PlimoCache.txt" || fail "USE_BAR changed"
grep -q 'MODIFIED' "$WORK/build/PlimoCache.txt" && fail "an entry was modified"
exit 0
