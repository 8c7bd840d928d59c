# -D in its forms and -U patterns, applied to the cache of an existing
# build tree and shown with -N -L.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
mkdir src build
: >src/PlimoLists.txt
cat >build/PlimoCache.txt <<CACHE
PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src
A/B:STRING=slash
A_ONE:STRING=1
A_TWO:BOOL=ON
AB:STRING=ab
B1:STRING=b1
B22:STRING=b22
FIXED:STATIC=f
lower:STRING=l
CACHE
cd build

# Typed, untyped, joined, separate, a quoted key with ":"; PATH and
# FILEPATH values get forward slashes; an unknown type reads as STRING.
out=$("$plimo" -N -LH -DT1:BOOL=ON -D "T2 X:STRING=a b" -DT3=untyped \
  -D '"Q:K":PATH=c:\dir\' -D 'FP:FILEPATH=a\b;;c\' -DT4:bool=1 \
  -DEMPTY:STRING= -UA* -UB* -Ulower -UFIXED 2>&1) || fail "defines: exit $?"
check "defines" "-- Cache values
// 
A/B:STRING=slash

// No help, variable specified on the command line.
EMPTY:STRING=

// No help, variable specified on the command line.
FP:FILEPATH=a/b;c

// No help, variable specified on the command line.
Q:K:PATH=c:/dir

// No help, variable specified on the command line.
T1:BOOL=ON

// No help, variable specified on the command line.
T2 X:STRING=a b

// No help, variable specified on the command line.
T4:STRING=1" "$out"

# "*" and "?" match within one key and never across "/"; "*" alone spares
# only what has a "/" and the STATIC entries (not listed by -L anyway);
# case counts.
for case in "A_*|A/B AB B1 B22 lower" \
            "B?|A/B AB A_ONE A_TWO B22 lower" \
            "?|A/B AB A_ONE A_TWO B1 B22 lower" \
            "A?|A/B A_ONE A_TWO B1 B22 lower" \
            "*|A/B" \
            "A/*|AB A_ONE A_TWO B1 B22 lower" \
            "L*|A/B AB A_ONE A_TWO B1 B22 lower" \
            "l?wer|A/B AB A_ONE A_TWO B1 B22"; do
  pattern=${case%%|*} keys=${case#*|}
  out=$("$plimo" -N -L -U "$pattern" . 2>&1) || fail "-U $pattern: exit $?"
  got=$(printf '%s\n' "$out" | sed -n '2,$s/:.*//p' | tr '\n' ' ')
  check "-U $pattern" "$keys " "$got"
done

# In order: a -U after a -D removes it, a -D after a -U brings it back;
# the separate values of -D and -U are not taken for path arguments.
out=$("$plimo" -N -L -D NEW=1 -D NEW2:STRING=2 -U 'NEW*' -U B1 \
  -D B1:STRING=again -U '*2*' 2>&1) || fail "order: exit $?"
check "order" "-- Cache values
A/B:STRING=slash
AB:STRING=ab
A_ONE:STRING=1
A_TWO:BOOL=ON
B1:STRING=again
lower:STRING=l" "$out"

# Bad forms stop the run with status 1 before anything is configured.
abort="Plimo Error: Problem processing arguments. Aborting."
for case in "-DNOVALUE|Parse error in command line argument: -DNOVALUE
Should be: VAR:type=value
$abort" \
            "-D|Plimo Error: -D must be followed with VAR=VALUE.
$abort" \
            "-U|Plimo Error: -U must be followed with VAR.
$abort"; do
  arg=${case%%|*} msg=${case#*|}
  "$plimo" -L . "$arg" >out 2>err && fail "$arg: succeeded"
  check "$arg" "$msg" "$(cat err)"
  check "$arg listing" "-- Cache values" "$(head -n 1 out)"
done
"$plimo" -N -L -D 'SEP' . >out 2>err && fail "-D SEP: succeeded"
check "-D SEP" "Parse error in command line argument: SEP
Should be: VAR:type=value
$abort" "$(cat err)"

# Nothing of this was saved: -N never writes the cache.
grep -q '^T1:' PlimoCache.txt && fail "cache written by -N"
exit 0
