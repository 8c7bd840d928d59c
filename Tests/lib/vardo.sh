# Helpers of the vardo shell tests: a test list written from the arguments
# and console output with the run times masked.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
# Times and dates vary; "T" and "DATE" stand for them.
mask() {
  sed -e 's/ *[0-9][0-9]*\.[0-9][0-9] sec/ T sec/g' \
      -e 's/\(start time: \|end time: \|testing: \).*/\1DATE/'
}
# The value of one attribute or element of Test.xml, read with python.
xmlquery() { # file python-expression-over-root
  python3 - "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(eval(sys.argv[2]))
PY
}
# True once the process has ended (a zombie counts), waiting at most five
# seconds; one still there then is killed.
gone() { # pid
  n=0
  while [ $n -lt 100 ]; do
    s=$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$s" = Z ] && return 0
    n=$((n + 1))
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null
  return 1
}
