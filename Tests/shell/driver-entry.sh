# What the program entry does with help requests, -P and the switches it
# takes out of the command line.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
usage_head="plimo version 2.8.4
Usage

  plimo [options] <path-to-source>
  plimo [options] <path-to-existing-build>

Options
  -C <initial-cache>          = Pre-load a script to populate the cache."

# The bare command prints the usage, as --help does.
out=$("$plimo" 2>/dev/null) || fail "no arguments: exit $?"
help=$("$plimo" --help 2>/dev/null) || fail "--help: exit $?"
check "usage" "$usage_head" "$(printf '%s\n' "$out" | head -n 8)"
check "usage is --help" "$help" "$out"

# In a source tree the bare command also says how to configure it, in the
# usage form on the error stream.
mkdir tree && : >tree/PlimoLists.txt
out=$(cd tree && "$plimo" 2>../err)
[ $? = 1 ] || fail "no arguments in a tree: not 1"
check "usage in a tree" "$help" "$out"
check "note" "NOTE

Plimo no longer configures a project when run with no arguments.  In order to
configure the project in the current directory, run

  plimo ." "$(tail -n 7 err)"

out=$("$plimo" -version -E echo) || fail "-version: exit $?"
check "-version" "plimo version 2.8.4" "$out"
"$plimo" -E echo --help >out || fail "-E echo --help: exit $?"
check "-E echo --help" "--help" "$(cat out)"

# -P as the last argument is dropped with an error; the run goes on.
"$plimo" -N tree -P >out 2>err
[ $? = 1 ] || fail "-P last: not 1"
check "-P last" "Plimo Error: No script specified for argument -P" "$(cat err)"

# Joined to -P, the script is still the next argument; -D counts only
# before it.
cat >show.plimo <<'SCRIPT'
message("A=${A} B=${B}")
SCRIPT
out=$("$plimo" -DA=1 -Pshow.plimo show.plimo -DB=2 2>&1) || fail "-P: exit $?"
check "-P" "A=1 B=" "$out"

out=$("$plimo" --trace --warn-uninitialized -P show.plimo 2>/dev/null) ||
  fail "switches: exit $?"
check "switches" "Running with trace output on.
Warn about uninitialized values." "$out"
exit 0
