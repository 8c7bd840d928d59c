# Tab completion on path rows whose field the user has just typed into:
# an empty PATH row, a row on a later page, and a value longer than the
# field, which the field has scrolled.  The completed text is what "c"
# saves, without the trailing slash.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
mkdir -p "$WORK/src" "$WORK/build" "$WORK/comp/dir1" "$WORK/comp/cyc-a" \
  "$WORK/comp/cyc-b"
: >"$WORK/comp/dfile"
long=$WORK/comp/a-folder-name-long-enough-to-scroll-any-field-of-the-form
mkdir -p "$long/deep-one"
cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
set(PATH_VAL "" CACHE PATH "Path help")
foreach(i RANGE 10 39)
  set(S_${i} "s" CACHE STRING "Filler ${i}")
endforeach()
set(Z_LATER "" CACHE PATH "A path on the second page")
set(Z_LONG "" CACHE PATH "A long path")
LISTS
(cd "$WORK/build" && "$PLIMO_BIN/plimo" ../src >"$WORK/configure.log" 2>&1) ||
  fail "configure: $(cat "$WORK/configure.log")"
cache=$WORK/build/PlimoCache.txt

tp_start .
tp_wait_status "PATH_VAL: Path help"

# The keys of the report, on the first row.
tp_keys Enter C-a C-k
tp_keys -l "$WORK/comp/d"
tp_keys Tab
tp_wait 1 " PATH_VAL                         $WORK/comp/dir1/"
tp_keys Enter

# A row of the second page: Tab cycles through the two folders.
tp_keys C-d
tp_wait - "Page 2 of 2"
i=0
while [ "$(tp_row $((TP_ROWS - 5)))" != "Z_LATER: A path on the second page" ] &&
      [ $i -lt 40 ]; do
  tp_keys Down
  sleep 0.05
  i=$((i + 1))
done
tp_wait_status "Z_LATER: A path on the second page"
row=$(tp_screen | grep -n '^ Z_LATER\( \|$\)' | cut -d: -f1)
row=$((row - 1))
tp_keys Enter C-a C-k
tp_keys -l "$WORK/comp/cyc"
tp_keys Tab
first=$(tp_wait_change "$row" " Z_LATER" | sed 's/^ Z_LATER *//')
tp_keys Tab
second=$(tp_wait_change "$row" " Z_LATER                          $first" |
  sed 's/^ Z_LATER *//')
tp_keys Tab
third=$(tp_wait_change "$row" " Z_LATER                          $second" |
  sed 's/^ Z_LATER *//')
check "two matches on a later page" "$WORK/comp/cyc-a/ $WORK/comp/cyc-b/" \
  "$(printf '%s\n%s\n' "$first" "$second" | sort | tr '\n' ' ' | sed 's/ $//')"
check "cycle wraps" "$first" "$third"
tp_keys Enter

# A value longer than the field: the field has scrolled when Tab comes.
tp_keys Down
tp_wait_status "Z_LONG: A long path"
tp_keys Enter C-a C-k
tp_keys -l "$long/dee"
tp_keys Tab
tp_wait - "deep-one/"
tp_keys Enter

tp_keys c
if [ "$(tp_wait_pass)" = messages ]; then
  tp_keys e
fi
tp_wait - "Press [c] to configure"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
for line in "PATH_VAL:PATH=$WORK/comp/dir1" "Z_LATER:PATH=$first" \
            "Z_LONG:PATH=$long/deep-one"; do
  line=${line%/}
  grep -qxF "$line" "$cache" || fail "no line $line in the cache:
$(grep -e '^PATH_VAL' -e '^Z_' "$cache")"
done
exit 0
