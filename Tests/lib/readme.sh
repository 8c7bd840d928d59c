# Helpers of the tests that check what README.md says; sourced by shell
# tests.  Needs SRC (a case of Tests/shell).

readme=$(cd "$SRC/../.." && pwd)/README.md
# The README with its lines joined, so that a quote may wrap.
joined=$(tr -s ' \n' '  ' <"$readme")
said() { # text...: the README holds each text, its blanks squeezed too
  for t; do
    t=$(printf %s "$t" | tr -s ' ')
    case $joined in *"$t"*) ;; *) fail "the README does not say: $t" ;; esac
  done
}
