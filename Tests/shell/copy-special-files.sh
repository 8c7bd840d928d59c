# Copies meet a named pipe, a socket and a device in the folder they copy,
# and open none of them (each runs under timeout, so that one that would
# wait for a writer or read without end fails).  file(COPY), the install
# of a folder and the folder URL of ExternalProject keep links, and make a
# named pipe again; -E copy_directory follows links and skips it.  Sockets
# and devices are skipped with a warning naming them; a copy of one such
# file alone fails.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 >/dev/null || { echo "SKIP: python3 makes the socket"; exit 77; }
mkdir -p src/sub
echo data >src/sub/file
mkfifo -m 640 src/sub/fifo
ln -s /dev/zero src/zero
python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind("src/sock")' ||
  fail "socket"
# A device of the folder's own where the system lets one be made.
dev=
mknod src/null c 1 3 2>/dev/null && dev=src/null
t() { timeout 60 "$@"; }
# skipped FILE PATH... : FILE warns of each path, and of no other.
skipped() {
  out=$1
  shift
  [ "$(grep -c ' skips ' "$out")" = $# ] || fail "skips: $(cat "$out")"
  for p in "$@"; do
    grep -q "skips \"[^\"]*$p\", which is a" "$out" || fail "no skip of $p: $(cat "$out")"
  done
}
# kept DIR [MODE]: the named pipe made again, with the mode (the source's
# by default), the file and the link.
kept() {
  [ -p "$1/sub/fifo" ] && [ "$(stat -c %a "$1/sub/fifo")" = "${2:-640}" ] ||
    fail "$1: no named pipe: $(ls -lR "$1")"
  [ "$(cat "$1/sub/file")" = data ] && [ -L "$1/zero" ] ||
    fail "$1: $(ls -lR "$1")"
  [ ! -e "$1/sock" ] && [ ! -e "$1/null" ] || fail "$1: $(ls -lR "$1")"
}

# -E copy_directory follows the link to /dev/zero and skips it.
t "$P" -E copy_directory src dir >out 2>&1 || fail "copy_directory: $(cat out)"
skipped out src/sub/fifo src/zero src/sock $dev
[ "$(ls -A dir | tr '\n' ' ')" = "sub " ] && [ "$(ls -A dir/sub)" = file ] ||
  fail "copy_directory: $(ls -lR dir)"

# file(COPY) keeps the link and makes the pipe again.
echo 'file(COPY src/ DESTINATION copied)' >copy.plimo
t "$P" -P copy.plimo >out 2>&1 || fail "file(COPY): $(cat out)"
skipped out src/sock $dev
kept copied
grep -q "^Plimo Warning at copy.plimo:1 (file):$" out || fail "warning: $(cat out)"
# A second run finds the pipe there.
t "$P" -P copy.plimo >out 2>&1 && kept copied || fail "again: $(cat out)"

# One special file alone is no copy.
for what in copy copy_if_different; do
  for f in src/sub/fifo src/zero; do
    t "$P" -E $what $f one >out 2>&1 && fail "$what $f succeeded"
    grep -q "\"$f\" is not a regular file$" out || fail "$what $f: $(cat out)"
  done
done
[ ! -e one ] || fail "a copy was made"

# install(DIRECTORY), and make install.
mkdir proj build
cat >proj/PlimoLists.txt <<EOF
plimo_minimum_required(VERSION 2.8)
project(special NONE)
install(DIRECTORY $WORK/src/ DESTINATION share/data)
EOF
(cd build && t "$P" -DPLIMO_INSTALL_PREFIX="$WORK/inst" ../proj >../out 2>&1 &&
  t make install >../out 2>&1) || fail "install: $(cat out)"
skipped out src/sock $dev
# Without USE_SOURCE_PERMISSIONS a pipe takes the mode of the files.
kept inst/share/data 644
grep -q "^-- Installing: $WORK/inst/share/data/sub/fifo$" out ||
  fail "install: $(cat out)"

# A folder URL of ExternalProject.
mkdir ep ep-build
cat >ep/PlimoLists.txt <<EOF
plimo_minimum_required(VERSION 2.8)
project(ep NONE)
include(ExternalProject)
ExternalProject_Add(data URL $WORK/src
  CONFIGURE_COMMAND "" BUILD_COMMAND "" INSTALL_COMMAND "")
EOF
(cd ep-build && t "$P" ../ep >../out 2>&1 && t make >../out 2>&1) ||
  fail "ExternalProject: $(cat out)"
kept ep-build/data-prefix/src/data
exit 0
