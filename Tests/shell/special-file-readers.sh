# Every reader of list files refuses one that is not a regular file, a
# named pipe (which would wait for a writer) or a device (which may read
# without end) alike, before it reads: include(), -P scripts, the top
# PlimoLists.txt, -C, PreLoad.plimo, the configuration file of
# find_package and the input of configure_file.  file(READ) and
# file(STRINGS) refuse a named pipe and read a device, whose end their
# limits set.  Each run has a time and, where the build leaves room, a
# memory limit, so that a reader that waits or reads on fails.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
limit=:
(ulimit -v 400000 && "$P" --version) >/dev/null 2>&1 && limit="ulimit -v 400000"
run() { (eval "$limit"; timeout 60 "$P" "$@") >out 2>&1; }
mkfifo pipe
mkdir proj
echo 'project(p NONE)' >proj/PlimoLists.txt

# refused WHAT TEXT ARGS...: plimo fails, and its output holds the text.
refused() {
  what=$1 text=$2
  shift 2
  run "$@" && fail "$what: succeeded"
  grep -qF "$text" out || fail "$what: $(cat out)"
}
for f in /dev/zero "$WORK/pipe"; do
  echo "include($f)" >inc.plimo
  refused "include($f)" "The list file \"$f\" is not a regular file." -P inc.plimo
  refused "-P $f" "The list file \"$f\" is not a regular file." -P "$f"
  refused "-C $f" "The list file \"$f\" is not a regular file." -C "$f" proj
  echo "configure_file($f out.txt)" >conf.plimo
  refused "configure_file($f)" "File $f is not a regular file." -P conf.plimo
done
mkdir top
ln -s /dev/zero top/PlimoLists.txt
refused "top list file" "holds a PlimoLists.txt that is not a regular file" top
mkfifo proj/PreLoad.plimo
refused PreLoad.plimo "The list file \"$WORK/proj/PreLoad.plimo\" is not a regular file." proj
rm proj/PreLoad.plimo
mkdir pkg
mkfifo pkg/FooConfig.plimo
echo "find_package(Foo NO_MODULE PATHS $WORK/pkg NO_DEFAULT_PATH)" >find.plimo
refused find_package "The list file \"$WORK/pkg/FooConfig.plimo\" is not a regular file." -P find.plimo

for sub in READ STRINGS; do
  echo "file($sub pipe v)" >pipe.plimo
  refused "file($sub) of a pipe" "file $sub file \"$WORK/pipe\" is not a regular file." -P pipe.plimo
done
cat >device.plimo <<'EOF'
file(READ /dev/zero v LIMIT 3 HEX)
file(STRINGS /dev/null s)
message("[${v}] [${s}]")
EOF
run -P device.plimo || fail "devices: $(cat out)"
[ "$(cat out)" = "[000000] []" ] || fail "devices: $(cat out)"
exit 0
