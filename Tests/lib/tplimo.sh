# Helpers of the tplimo tests: a build tree with a known cache and the
# editor running in a tmux server of the test's own.  Sourced by the test
# scripts; needs PLIMO_BIN and WORK.

tplimo=$PLIMO_BIN/tplimo
TP_SOCKET=$WORK/.tmux
TP_ROWS=24
TP_COLS=80

fail() { echo "$@"; tp_stop; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] && return 0
  printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
  printf -- '--- screen\n'; tp_screen; tp_stop; exit 1
}

tp_need() {
  command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }
  [ -x "$tplimo" ] || { echo "FAIL: $tplimo is not built"; exit 1; }
}

# Each new session gets a server of its own: a server whose last session
# just ended may still hold the old socket and refuse the next client.
TP_SESSIONS=0
tp_tmux() {
  if [ "$1" = new-session ]; then
    tmux -S "$TP_SOCKET" kill-server >/dev/null 2>&1
    TP_SESSIONS=$((TP_SESSIONS + 1))
    TP_SOCKET=$WORK/.tmux$TP_SESSIONS
  fi
  # The screens hold two-byte characters: whatever locale the caller has,
  # the editor and the pane speak UTF-8.
  LC_ALL=C.UTF-8 tmux -u -S "$TP_SOCKET" -f /dev/null "$@"
}

# A source tree and a build tree whose cache holds what configuring it
# leaves for the user: two options, a path and a string, an advanced file
# path, and the driver's own entries.
tp_tree() {
  mkdir -p "$WORK/src" "$WORK/build"
  cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
project(P NONE)
option(USE_FOO "Use foo" ON)
option(USE_BAR "Use bar" OFF)
set(DATA_DIR "/tmp" CACHE PATH "Data directory")
set(GREETING "hello" CACHE STRING "The greeting")
set(TOOL_FILE "/bin/sh" CACHE FILEPATH "A tool")
mark_as_advanced(TOOL_FILE)
LISTS
  cat >"$WORK/build/PlimoCache.txt" <<CACHE
# This is the PlimoCache file.
//Data directory
DATA_DIR:PATH=/tmp
//The greeting
GREETING:STRING=hello
//A tool
TOOL_FILE:FILEPATH=/bin/sh
//Use bar
USE_BAR:BOOL=OFF
//Use foo
USE_FOO:BOOL=ON
PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src
TOOL_FILE-ADVANCED:INTERNAL=1
CACHE
}

# Starts the editor in the build tree with the given arguments on a
# screen of TP_COLS x TP_ROWS; its standard error goes to WORK/stderr and
# its exit status to WORK/rc.
tp_start() {
  rm -f "$WORK/rc"
  cmd="cd '$WORK/build' && '$tplimo'"
  for a in "$@"; do cmd="$cmd '$a'"; done
  cmd="$cmd 2>'$WORK/stderr'; echo \$? >'$WORK/rc'"
  tp_tmux new-session -d -x "$TP_COLS" -y "$TP_ROWS" "$cmd" ||
    fail "tmux could not start"
}

tp_stop() { tp_tmux kill-server >/dev/null 2>&1; }

tp_keys() { tp_tmux send-keys "$@"; }

tp_screen() { tp_tmux capture-pane -p 2>/dev/null; }

# Row N of the screen, counted from 0, without trailing blanks.
tp_row() { tp_screen | sed -n "$(($1 + 1))p"; }

# Waits until row N reads TEXT exactly (or the screen shows TEXT anywhere
# when N is "-"); fails after about ten seconds.
tp_wait() {
  i=0
  while [ $i -lt 200 ]; do
    if [ "$1" = - ]; then
      tp_screen | grep -qF -- "$2" && return 0
    else
      [ "$(tp_row "$1")" = "$2" ] && return 0
    fi
    sleep 0.05
    i=$((i + 1))
  done
  if [ "$1" = - ]; then
    check "screen showing '$2'" "$2" "(not shown)"
  fi
  check "row $1" "$2" "$(tp_row "$1")"
}

# The status line of the main form, row rows-5.
tp_wait_status() { tp_wait $((TP_ROWS - 5)) "$1"; }

# Waits for the editor to end and prints its exit status.
tp_wait_exit() {
  i=0
  while [ ! -s "$WORK/rc" ] && [ $i -lt 200 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  [ -s "$WORK/rc" ] || fail "tplimo did not end"
  cat "$WORK/rc"
}

# The cursor position as "column,row".
tp_cursor() { tp_tmux display-message -p '#{cursor_x},#{cursor_y}'; }

# Row N with its attributes as escape sequences; standout shows as ESC[7m.
tp_row_attr() { tp_tmux capture-pane -p -e -S "$1" -E "$1"; }

# Waits for row N to read something other than OLD and prints it.
tp_wait_change() {
  i=0
  while [ $i -lt 200 ]; do
    now=$(tp_row "$1")
    [ "$now" != "$2" ] && { printf '%s\n' "$now"; return 0; }
    sleep 0.05
    i=$((i + 1))
  done
  check "row $1 changing" "(something else)" "$2"
}

# After "c" or "g": waits for the pass to end and prints "messages" when a
# message screen shows, "main" when the main form is back.
tp_wait_pass() {
  i=0
  while [ $i -lt 400 ]; do
    [ "$(tp_row $((TP_ROWS - 2)))" = "Press [e] to exit help" ] &&
      { echo messages; return 0; }
    case $(tp_row $((TP_ROWS - 3))) in
      "Press [c] to configure"*) echo main; return 0 ;;
    esac
    [ -s "$WORK/rc" ] && { echo ended; return 0; }
    sleep 0.05
    i=$((i + 1))
  done
  echo timeout
}

# The text of rows FROM to TO of a message screen, its lines joined by
# blanks (the field wraps long lines at blanks).
tp_text() {
  tp_screen | sed -n "$(($1 + 1)),$(($2 + 1))p" | sed 's/^ //' | tr '\n' ' ' |
    sed 's/  */ /g; s/ $//'
}
