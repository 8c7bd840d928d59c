# A match that needs more backtracking than a search may hold is an error
# of the command that asked for it, never a crash or a silent no-match.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }

# 600 000 characters: a repeated group keeps about four entries for each.
prelude='string(RANDOM LENGTH 600000 ALPHABET ab s)
set(t "${s}c")
file(WRITE long.txt "${t}\n")'
# call % the message, with its lines joined by single blanks
while IFS='%' read -r call expected; do
  printf '%s\n%s\nmessage("not reached")\n' "$prelude" "$call" >case.plimo
  "$plimo" -P case.plimo >out 2>err
  rc=$?
  [ $rc = 1 ] || fail "$call: exit $rc: $(cat err)"
  want="Plimo Error at case.plimo:4 (${call%%(*}): $expected"
  got=$(tr '\n' ' ' <err | sed 's/  */ /g; s/ $//' | cut -c1-400)
  [ "$got" = "$want" ] ||
    fail "$call:
--- expected
$want
--- got
$got"
done <<'TABLE'
string(REGEX MATCH "(a|b)*c" m "${s}c")%string sub-command REGEX, mode MATCH regex "(a|b)*c" needs too much backtracking on an input of 600001 characters.
string(REGEX MATCHALL "(a|b)*c" m "${s}cxy")%string sub-command REGEX, mode MATCHALL regex "(a|b)*c" needs too much backtracking on an input of 600003 characters.
string(REGEX REPLACE "(a|b)*c" "" m "c${s}c")%string sub-command REGEX, mode REPLACE regex "(a|b)*c" needs too much backtracking on an input of 600001 characters.
if(t MATCHES "(a|b)*c")%if given arguments: "t" "MATCHES" "(a|b)*c" Regular expression "(a|b)*c" needs too much backtracking on an input of 600001 characters
file(STRINGS long.txt m REGEX "(a|b)*c")%file STRINGS option REGEX value "(a|b)*c" needs too much backtracking on a string of 600001 characters.
TABLE
exit 0
