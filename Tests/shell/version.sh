# The version banner, for each spelling of the option.
for opt in --version -version /V; do
  out=$("$PLIMO_BIN/plimo" "$opt") || { echo "$opt: exit $?"; exit 1; }
  [ "$out" = "plimo version 2.8.4" ] || { echo "$opt: got '$out'"; exit 1; }
done
