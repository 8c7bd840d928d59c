# words.sh FILE WORD...: writes each word into FILE as "[word]", one a line.
out=$1
shift
for w; do printf '[%s]\n' "$w"; done >"$out"
