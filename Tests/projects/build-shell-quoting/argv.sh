# Writes each argument after the first, in brackets, one a line, into the
# file the first names.
out=$1
shift
for arg; do printf '[%s]\n' "$arg"; done >"$out"
