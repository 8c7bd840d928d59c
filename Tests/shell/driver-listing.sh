# The cache listings -L, -LA, -LH and -LAH, byte for byte.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
mkdir src build
: >src/PlimoLists.txt
cat >build/PlimoCache.txt <<CACHE
PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src
//Plain one.
Z_PLAIN:STRING=z
//Hidden although its flag is false.
ADV_OFF:BOOL=OFF
//Hidden.
ADV_ON:FILEPATH=/f
a_lower:PATH=/p
//Two
//\\nlines.
TWO_LINES:STRING=2
STAT:STATIC=s
UNINIT=u
ADV_OFF-ADVANCED:INTERNAL=0
ADV_ON-ADVANCED:INTERNAL=1
CACHE
cd build

for case in "-L|-- Cache values
TWO_LINES:STRING=2
Z_PLAIN:STRING=z
a_lower:PATH=/p" \
            "-LA|-- Cache values
ADV_OFF:BOOL=OFF
ADV_ON:FILEPATH=/f
TWO_LINES:STRING=2
Z_PLAIN:STRING=z
a_lower:PATH=/p" \
            "-LH|-- Cache values
// Two
lines.
TWO_LINES:STRING=2

// Plain one.
Z_PLAIN:STRING=z

// 
a_lower:PATH=/p
" \
            "-LAH|-- Cache values
// Hidden although its flag is false.
ADV_OFF:BOOL=OFF

// Hidden.
ADV_ON:FILEPATH=/f

// Two
lines.
TWO_LINES:STRING=2

// Plain one.
Z_PLAIN:STRING=z

// 
a_lower:PATH=/p
"; do
  opt=${case%%|*} want=${case#*|}
  "$plimo" -N "$opt" . >out 2>err || fail "$opt: exit $?"
  [ -s err ] && fail "$opt: error output: $(cat err)"
  printf '%s\n' "$want" >want
  cmp -s want out || { echo "$opt:"; diff want out; exit 1; }
done

# The switches are the whole argument only: -LX is a path argument.
"$plimo" -N -LX . >out 2>&1 || fail "-LX: exit $?"
[ -s out ] && fail "-LX listed: $(cat out)"
[ -e "$WORK/build/-LX" ] && fail "-LX created"

# A run that fails, here for want of its cached generator, still lists.
echo 'PLIMO_GENERATOR:INTERNAL=Nosuch' >>PlimoCache.txt
"$plimo" -LA . >out 2>/dev/null && fail "configure succeeded"
check "after failure" "ADV_OFF:BOOL=OFF" "$(sed -n 2p out)"
exit 0
