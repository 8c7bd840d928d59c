# Prints each argument in brackets, one a line.
for arg; do printf '[%s]\n' "$arg"; done
