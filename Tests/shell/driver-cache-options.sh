# -D, -U and -C change the cache in the order given; -L and its variants
# list it, after a failed run too.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

mkdir src build
: >src/PlimoLists.txt
cat >init.plimo <<'SCRIPT'
set(FROM_C "c-value" CACHE STRING "Set by the initial cache.")
set(DROPPED 1 CACHE STRING "Removed again by -U.")
SCRIPT
cat >build/PlimoCache.txt <<'CACHE'
OLD_ONE:STRING=old
OLD_TWO:STRING=old
//Kept out of the plain listing.
HIDDEN:BOOL=ON
HIDDEN-ADVANCED:INTERNAL=0
KEPT_STATIC:STATIC=s
CACHE
cd build

out=$("$plimo" -N -L -DA:STRING=1 -D B:PATH=/x/y -DNOTYPE=z \
  -C ../init.plimo -UDROPPED -U 'OLD_*' ../src 2>err) || fail "-N -L failed"
check "-L listing" "-- Cache values
A:STRING=1
B:PATH=/x/y
FROM_C:STRING=c-value" "$out"
check "-C message" "loading initial cache file ../init.plimo" "$(cat err)"

out=$("$plimo" -N -LAH -DA:STRING=1 ../src 2>/dev/null) || fail "-LAH failed"
check "-LAH listing" "-- Cache values
// No help, variable specified on the command line.
A:STRING=1

// Kept out of the plain listing.
HIDDEN:BOOL=ON

// 
OLD_ONE:STRING=old

// 
OLD_TWO:STRING=old" "$out"

# A run that fails still lists the cache, and exits 1: here the cached
# generator cannot be made.
echo 'PLIMO_GENERATOR:INTERNAL=Nosuch' >>PlimoCache.txt
out=$("$plimo" -L -DA:STRING=1 ../src 2>/dev/null)
[ $? = 1 ] || fail "failed run with -L did not exit 1"
check "listing after failure" "-- Cache values
A:STRING=1
OLD_ONE:STRING=old
OLD_TWO:STRING=old" "$out"

"$plimo" -DNOEQUALS ../src >/dev/null 2>err && fail "-DNOEQUALS succeeded"
check "parse error" "Parse error in command line argument: -DNOEQUALS
Should be: VAR:type=value
Plimo Error: Problem processing arguments. Aborting." "$(cat err)"

"$plimo" ../src -D >/dev/null 2>err && fail "-D last succeeded"
check "-D last" "Plimo Error: -D must be followed with VAR=VALUE.
Plimo Error: Problem processing arguments. Aborting." "$(cat err)"
exit 0
