# Pages and search: 20 rows make two pages of 17 and 3 rows on a 24-row
# screen; "/" with Enter and "n" find the next row whose name holds the
# text in any case, wrapping, never the start row; the Enter that ends a
# search reaches no widget.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
{
  echo "PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src"
  for name in AB_START K01 K02 K03 K04 K05 K06 K07 K08 K09 K10 K11 K12 \
              K13 K14 K15 LAB_MID M01 XAB_LAST Z_END; do
    echo "//Help of $name"
    echo "$name:STRING=v"
  done
} >"$WORK/build/PlimoCache.txt"
tp_start .
tp_wait 17 " LAB_MID                          v"
check "page 1" "                                                     Page 1 of 2" "$(tp_row 0)"

# Search text: letters, digits and "_"; Backspace removes one.
tp_keys /
tp_wait_status "Search:"
tp_keys -l 'a-b'
tp_keys BSpace
tp_keys -l x
tp_keys BSpace
tp_keys -l b
tp_wait_status "Search: ab"
check "prompt cursor" "10,19" "$(tp_cursor)"
tp_keys Enter
tp_wait_status "LAB_MID: Help of LAB_MID"
check "Enter not given to the row" "Press [c] to configure" "$(tp_row 21)"

tp_keys n
tp_wait_status "XAB_LAST: Help of XAB_LAST"
check "page 2" "                                                     Page 2 of 2
 M01                              v
 XAB_LAST                         v
 Z_END                            v" "$(tp_screen | sed -n 1,4p)"
tp_keys n
tp_wait_status "AB_START: Help of AB_START"
check "wrapped to page 1" "                                                     Page 1 of 2" "$(tp_row 0)"
tp_keys n
tp_wait_status "LAB_MID: Help of LAB_MID"

# Only the start row matches: the search ends where it began.
tp_keys / 
tp_keys -l MID
tp_keys Enter Down
tp_wait_status "M01: Help of M01"

# The search text stops at the width less 10.
tp_keys /
tp_keys -l "$(printf 'k%.0s' $(seq 75))"
tp_wait_status "Search: $(printf 'k%.0s' $(seq 70))"
tp_keys Enter
tp_wait_status "M01: Help of M01"

# Rows and pages: Up from a page's first row goes to the previous page's
# last row; Down on the last row and Up on the first do nothing; the page
# keys wrap.
tp_keys Up
tp_wait_status "LAB_MID: Help of LAB_MID"
check "back on page 1" "                                                     Page 1 of 2" "$(tp_row 0)"
tp_keys Down
tp_wait_status "M01: Help of M01"
tp_keys Down Down Down
tp_keys Up
tp_wait_status "XAB_LAST: Help of XAB_LAST"
tp_keys NPage
tp_wait_status "AB_START: Help of AB_START"
tp_keys Up Down
tp_wait_status "K01: Help of K01"
tp_keys C-d
tp_wait_status "M01: Help of M01"
tp_keys C-u
tp_wait_status "AB_START: Help of AB_START"
tp_keys PPage
tp_wait_status "M01: Help of M01"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
exit 0
