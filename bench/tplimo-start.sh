#!/bin/sh
# Times tplimo from its start to its first screen on a cache of 50000 and
# of 200000 STRING entries, in a tmux server of its own, and prints the
# ratio; start-up in proportion to the entries gives about 4.  Beside it,
# the time plimo takes to read and list the larger cache (plimo -N -L).
# Usage: bench/tplimo-start.sh [ROUNDS]   (after make; needs tmux)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
. "$TOP/bench/timing.sh"
TPLIMO=$TOP/bin/tplimo
ROUNDS=${1:-3}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed" >&2; exit 2; }
[ -x "$TPLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
SOCKET=$WORK/tmux
trap 'tmux -S "$SOCKET" kill-server >/dev/null 2>&1; rm -rf "$WORK"' EXIT INT TERM

# tree N: a source tree and a build tree whose cache has N entries.
tree() {
  mkdir -p "$WORK/src" "$WORK/b$1"
  echo 'project(P NONE)' >"$WORK/src/PlimoLists.txt"
  { echo "# This is the PlimoCache file."
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++)
      printf "//Entry %d\nE%06d:STRING=value %d\n", i, i, i }'
    echo "PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src"
  } >"$WORK/b$1/PlimoCache.txt"
}

# Starts the editor in the current directory and returns when its first
# screen shows; then quits it, untimed, outside.
first_screen() {
  tmux -S "$SOCKET" -f /dev/null new-session -d -x 80 -y 24 \
    "'$TPLIMO' . 2>/dev/null"
  until tmux -S "$SOCKET" capture-pane -p 2>/dev/null | grep -q 'Page 1 of'; do
    sleep 0.01
  done
}
quit() {
  tmux -S "$SOCKET" send-keys q
  while tmux -S "$SOCKET" has-session 2>/dev/null; do sleep 0.05; done
  tmux -S "$SOCKET" kill-server >/dev/null 2>&1 || true
}

for n in 50000 200000; do
  tree $n
  r=0
  while [ $r -lt "$ROUNDS" ]; do
    timed start$n "$WORK/b$n" first_screen
    quit
    r=$((r + 1))
  done
done
r=0
while [ $r -lt "$ROUNDS" ]; do
  timed list200000 "$WORK/b200000" "$PLIMO" -N -L .
  r=$((r + 1))
done

printf '%-30s %10s %10s %8s\n' "medians of $ROUNDS rounds (s)" 50000 200000 ratio
ratio_row "tplimo to its first screen" start50000 start200000
printf '%-30s %10s %10.3f\n' "plimo -N -L" "" "$(median list200000)"
