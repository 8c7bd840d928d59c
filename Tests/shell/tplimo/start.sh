# The start screen of tplimo on a build tree: rows in cache order, no new
# marker, the page indicator, the status, version and key lines; "q" quits
# with status 0 and leaves the cache as the start-up pass wrote it.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
tp_start .
tp_wait 1 " DATA_DIR                         /tmp"

check "page indicator" "                                                     Page 1 of 1" "$(tp_row 0)"
check "rows" " DATA_DIR                         /tmp
 GREETING                         hello
 USE_BAR                          OFF
 USE_FOO                          ON" "$(tp_screen | sed -n 2,5p)"
[ -z "$(tp_screen | sed -n 6,18p | tr -d ' ')" ] || fail "lines below the rows are not empty"
check "status" "DATA_DIR: Data directory" "$(tp_row 19)"
check "version" "Press [enter] to edit option                                 Plimo Version 2.8.4" "$(tp_row 20)"
check "keys" "Press [c] to configure
Press [h] for help         Press [q] to quit without generating
Press [t] to toggle advanced mode (Currently Off)" "$(tp_screen | sed -n 22,24p)"

# The status line is in the standout attribute and fills the width; the
# value fields too.
esc=$(printf '\033')
check "status standout" "${esc}[7mDATA_DIR: Data directory" "$(tp_row_attr 19)"
check "value standout" " GREETING                         ${esc}[7mhello" "$(tp_row_attr 2)"
check "cursor on the first value" "34,1" "$(tp_cursor)"

tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
[ -s "$WORK/stderr" ] && fail "error output: $(cat "$WORK/stderr")"
# The start-up pass saved the cache with the driver's paths.
grep -q "^PLIMO_EDIT_COMMAND:INTERNAL=$PLIMO_BIN/tplimo\$" "$WORK/build/PlimoCache.txt" ||
  fail "no PLIMO_EDIT_COMMAND in the cache: $(cat "$WORK/build/PlimoCache.txt")"
grep -q '^USE_FOO:BOOL=ON$' "$WORK/build/PlimoCache.txt" || fail "USE_FOO changed"
exit 0
