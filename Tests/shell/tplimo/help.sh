# The help path prints without a terminal and never starts curses: no
# arguments and --help give the usage, the current commands are in the
# "Commands" section, so --help-commands and --help-command find them.
tplimo=$PLIMO_BIN/tplimo
fail() { echo "$@"; exit 1; }
[ -x "$tplimo" ] || fail "$tplimo is not built"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
usage="tplimo version 2.8.4
Usage

  tplimo <path-to-source>
  tplimo <path-to-existing-build>

Options
  -C <initial-cache>          = Pre-load a script to populate the cache."

for args in "" "--help" "-H"; do
  # shellcheck disable=SC2086
  TERM=dumb "$tplimo" $args </dev/null >out 2>err || fail "'$args': exit $?"
  check "usage for '$args'" "$usage" "$(sed -n 1,8p out)"
  grep -q "$(printf '\033')" out && fail "'$args': escape sequences in the output"
done
grep -q '^  -Wdev  *= Enable developer warnings\.$' out || fail "no -Wdev row: $(cat out)"

"$tplimo" --help-commands </dev/null >out 2>err || fail "--help-commands: exit $?"
grep -q '^  set$' out || fail "--help-commands lists no set: $(head -n 20 out)"
"$tplimo" --help-command SET </dev/null >out 2>err || fail "--help-command: exit $?"
check "--help-command" "tplimo version 2.8.4
  set" "$(sed -n 1,2p out)"
grep -q "Internal error" out err && fail "internal error: $(cat out err)"
"$tplimo" --help-command-list </dev/null >out 2>err || fail "--help-command-list: exit $?"
grep -qx 'set' out || fail "--help-command-list lists no set: $(head -n 20 out)"

"$tplimo" --help-full </dev/null >out 2>err || fail "--help-full: exit $?"
for text in "  tplimo - Curses Interface for Plimo." \
            "The \"tplimo\" executable is the Plimo curses interface." \
            "Compatibility Commands" "See Also"; do
  grep -qF "$text" out || fail "--help-full lacks $text"
done

out=$("$tplimo" --version </dev/null) || fail "--version: exit $?"
check "--version" "tplimo version 2.8.4" "$out"
"$tplimo" --help-full "$WORK/no/such/dir/help.txt" >out 2>&1 </dev/null &&
  fail "an output file that cannot be created succeeded"
exit 0
