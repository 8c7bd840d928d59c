# The report of --system-information: on the standard output or in a file
# named relative to the start directory, with the scratch tree cleaned up.
plimo=$PLIMO_BIN/plimo
scratch=__plimo_systeminformation
fail() { echo "$@"; exit 1; }

"$plimo" --system-information >out 2>err
status=$?
[ $status = 0 ] || fail "stdout: status $status: $(cat err)"
grep -qx 'PLIMO_VERSION "[0-9.]*"' out || fail "stdout: no version line in: $(cat out)"
[ -e $scratch ] && fail "stdout: scratch directory left behind"

# A relative name lands in the start directory; -Vx is the verbose option,
# and -G takes the name joined or separate.
mkdir sub
for gen in "-GUnix Makefiles" "-G
Unix Makefiles"; do
  rm -f sub/report.txt
  (cd sub && IFS='
' && "$plimo" --system-information -Vx $gen report.txt >../out 2>../err)
  status=$?
  [ $status = 0 ] || fail "file: status $status: $(cat err)"
  [ -s out ] && fail "file: report also on the standard output"
  grep -qx 'PLIMO_GENERATOR "Unix Makefiles"' sub/report.txt ||
    fail "file: no generator line in the report"
  [ -e sub/-Vx ] && fail "file: -Vx taken as a file name"
  [ -e sub/$scratch ] && fail "file: scratch directory left behind"
done
exit 0
