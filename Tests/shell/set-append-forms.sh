# set(V "${V}text") takes a shorter way than other values; it must do what
# the general expansion does: the same values, warnings and watch reports,
# with and without the diagnostic switches.  The general form below only
# adds a reference to an empty variable.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }

cat >body <<'BODY'
set(Z "")
set(U "SUFFIX")
message("U=[${U}]")
set(L one)
function(grow)
  set(L "SUFFIX")
  set(L "SUFFIX")
  message("inside L=[${L}]")
endfunction()
grow()
message("after L=[${L}]")
set(C cached CACHE STRING "doc")
set(C "SUFFIX")
message("C=[${C}] [$CACHE{C}]")
set(W a)
variable_watch(W)
set(W "SUFFIX")
set(UNREAD x)
set(UNREAD "SUFFIX")
if(Z)
endif()
BODY
run() { # suffix option
  sed 's/set(\([A-Z]*\) "SUFFIX")/set(\1 "${\1}'"$1"'")/' body >case.plimo
  "$plimo" $2 -P case.plimo >out 2>err
  echo "rc $?"
  cat out err
}
for option in "" --warn-uninitialized --warn-unused-vars; do
  short=$(run 'E;x' "$option")
  general=$(run 'E;x${Z}' "$option")
  [ "$short" = "$general" ] ||
    fail "$option:
--- general
$general
--- short
$short"
done
# The short form was taken and gave the values.
run 'E;x' "" | grep -qx 'U=\[E;x\]' || fail "values: $(run 'E;x' "")"
exit 0
