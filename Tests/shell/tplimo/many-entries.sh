# A cache of 12 000 entries, more rows than one curses form can hold
# fields for: the first page shows at once, the page keys wrap to the last
# page and back, a search finds the last entry, "d" deletes it and "q"
# quits cleanly.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
mkdir -p "$WORK/src" "$WORK/build"
echo 'project(P NONE)' >"$WORK/src/PlimoLists.txt"
{
  echo "# This is the PlimoCache file."
  awk 'BEGIN { for (i = 0; i < 12000; i++) printf "//Entry %d\nE%05d:STRING=v%d\n", i, i, i }'
  echo "PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src"
} >"$WORK/build/PlimoCache.txt"
indicator() { printf '%64s' "Page $1 of 706"; }

tp_start .
tp_wait 1 " E00000                           v0"
check "first page" "$(indicator 1)" "$(tp_row 0)"
tp_wait_status "E00000: Entry 0"

# 12 000 rows: 705 pages of 17 and one of 15.
tp_keys PPage
tp_wait_status "E11985: Entry 11985"
check "last page" "$(indicator 706)
 E11985                           v11985" "$(tp_screen | sed -n 1,2p)"
check "its last row" " E11999                           v11999" "$(tp_row 15)"
[ -z "$(tp_screen | sed -n 17,18p | tr -d ' \n')" ] || fail "lines of another page: $(tp_screen)"
tp_keys NPage
tp_wait_status "E00000: Entry 0"
tp_keys Up Down
tp_wait_status "E00001: Entry 1"

tp_keys /
tp_keys -l E11999
tp_keys Enter
tp_wait_status "E11999: Entry 11999"
tp_keys Down d
tp_wait_status "E11998: Entry 11998"
check "deleted" "" "$(tp_row 15)"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
[ -s "$WORK/stderr" ] && fail "error output: $(cat "$WORK/stderr")"
exit 0
