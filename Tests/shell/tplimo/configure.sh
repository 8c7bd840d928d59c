# "c" and "g" on a tree configured by plimo: a configure that adds an
# entry shows it first, marked, without "g"; one with errors shows them;
# a clean second configure offers "g", which generates and ends.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
mkdir -p "$WORK/src" "$WORK/build"
cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
option(USE_FOO "Use foo" ON)
option(USE_BAR "Use bar" OFF)
set(DATA_DIR "/tmp" CACHE PATH "Data directory")
if(USE_BAR)
  option(USE_EXTRA "Use extra" OFF)
endif()
if(NOT USE_FOO)
  message(SEND_ERROR "foo is off")
endif()
LISTS
(cd "$WORK/build" && "$PLIMO_BIN/plimo" ../src >"$WORK/configure.log" 2>&1) ||
  fail "configure: $(cat "$WORK/configure.log")"
cache=$WORK/build/PlimoCache.txt

# The row of an entry: its screen line, or nothing.
row_of() { tp_screen | grep "^ $1 "; }
wait_row() {
  i=0
  while [ $i -lt 200 ]; do
    [ "$(row_of "$1")" = "$2" ] && return 0
    sleep 0.05; i=$((i + 1))
  done
  check "row of $1" "$2" "$(row_of "$1")"
}
# Ends a pass: a message screen, when one shows, must not report errors.
pass_clean() {
  case $(tp_wait_pass) in
    messages) check "title" "Plimo produced the following output." "$(tp_row 20)"; tp_keys e ;;
    main) ;;
    *) fail "the pass did not end" ;;
  esac
}
goto_row() { # moves down to the row of the name, one row at a time
  i=0
  while [ $i -lt 40 ]; do
    now=$(tp_row 19)
    case $now in "$1:"*) return 0 ;; esac
    tp_keys Down
    tp_wait_change 19 "$now"
    i=$((i + 1))
  done
  fail "no row $1"
}

tp_start .
wait_row USE_FOO " USE_FOO                          ON"
tp_screen | sed -n 2,18p | cut -c34 | grep -q '\*' && fail "a new marker at start"
check "no g at start" "Press [c] to configure" "$(tp_row 21)"

# A configure that adds USE_EXTRA: first, marked, and no "g".
goto_row USE_BAR
tp_keys Enter
wait_row USE_BAR " USE_BAR                          ON"
tp_keys c
pass_clean
wait_row USE_EXTRA " USE_EXTRA                       *OFF"
check "new row first" " USE_EXTRA                       *OFF" "$(tp_row 1)"
check "no g after new entries" "Press [c] to configure" "$(tp_row 21)"
grep -qx 'USE_BAR:BOOL=ON' "$cache" || fail "USE_BAR not saved: $(cat "$cache")"

# A configure with errors: the messages, and no "g".
goto_row USE_FOO
tp_keys Enter c
tp_wait 20 "Errors occurred during the last pass."
tp_screen | grep -q "foo is off" || fail "no error message: $(tp_screen)"
tp_keys e
wait_row USE_FOO " USE_FOO                          OFF"
check "no g after errors" "Press [c] to configure" "$(tp_row 21)"
goto_row USE_FOO
tp_keys Enter
wait_row USE_FOO " USE_FOO                          ON"

# Two clean configures: the second adds nothing and offers "g".
tp_keys c
pass_clean
tp_keys c
pass_clean
tp_wait 21 "Press [c] to configure     Press [g] to generate and exit"
tp_screen | sed -n 2,18p | cut -c34 | grep -q '\*' && fail "a new marker after a clean configure"
tp_keys g
case $(tp_wait_pass) in
  messages) check "generate title" "Messages during last pass." "$(tp_row 20)"; tp_keys e ;;
esac
check "exit after g" 0 "$(tp_wait_exit)"
[ -f "$WORK/build/Makefile" ] || fail "no Makefile generated"
for line in 'USE_BAR:BOOL=ON' 'USE_FOO:BOOL=ON' 'USE_EXTRA:BOOL=OFF'; do
  grep -qxF "$line" "$cache" || fail "no line $line in the cache"
done
exit 0
