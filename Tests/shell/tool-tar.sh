# plimo -E tar: the action letter's precedence, compression and messages.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v file >/dev/null 2>&1 || { echo "SKIP: no file program"; exit 77; }

mkdir -p d/s && printf 'hi\n' >d/s/f && printf 'top' >g
"$P" -E tar cf plain.tar d g >out 2>err || fail "create: $(cat err)"
[ -s out ] && fail "create without v listed entries"
"$P" -E tar tf plain.tar >out 2>err || fail "list: $(cat err)"
printf 'd/\nd/s/\nd/s/f\ng\n' >want
cmp -s want out || fail "list: $(cat out)"

# Both compressions are chosen on creation and recognised on extraction.
for kind in z:gzip j:bzip2; do
  letter=${kind%%:*} name=${kind#*:}
  "$P" -E tar "c${letter}f" a.$name d >out 2>err || fail "create $name: $(cat err)"
  file a.$name | grep -q "$name compressed" || fail "a.$name is $(file a.$name)"
  mkdir x.$name
  (cd x.$name && "$P" -E tar xf ../a.$name) >out 2>err || fail "extract $name: $(cat err)"
  cmp -s d/s/f x.$name/d/s/f || fail "extracted $name content"
done

# "t" wins over "c" and "x"; "c" over "x"; no action letter does nothing.
"$P" -E tar tcx plain.tar d >out 2>err || fail "tcx"
cmp -s want out || fail "tcx must list"
"$P" -E tar q none.tar x >out 2>err; rc=$?
[ $rc = 0 ] && [ ! -e none.tar ] && [ ! -s out ] && [ ! -s err ] || fail "no action letter"
"$P" -E tar cvf empty.tar >out 2>err || fail "create with no paths: $(cat err)"
[ -f empty.tar ] || fail "no empty archive"

"$P" -E tar xf missing.tar >out 2>err; rc=$?
[ $rc = 1 ] || fail "extract missing: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem extracting tar: missing.tar" ] || fail "extract message: $(cat err)"
"$P" -E tar tf missing.tar >out 2>err; rc=$?
[ $rc = 1 ] || fail "list missing: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem creating tar: missing.tar" ] || fail "list message: $(cat err)"
"$P" -E tar cf nodir/out.tar d >out 2>err; rc=$?
[ $rc = 1 ] || fail "create in a missing directory: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem creating tar: nodir/out.tar" ] || fail "create message: $(cat err)"

command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
# Archives no tar program writes: an entry whose header claims 8 GiB and
# that holds 1 KiB, after a whole one; names with terminal controls.
python3 - <<'EOF'
import io, tarfile
def member(name, data=b"", **kw):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    for k, v in kw.items():
        setattr(info, k, v)
    return info, io.BytesIO(data)
with tarfile.open("cut.tar", "w", format=tarfile.GNU_FORMAT) as t:
    t.addfile(*member("whole.txt", b"whole\n"))
big = tarfile.TarInfo("big.bin")
big.size = 8 << 30
with open("cut.tar", "r+b") as f:
    f.seek(512 + 512)  # past the whole entry, over the end-of-archive blocks
    f.write(big.tobuf(format=tarfile.GNU_FORMAT) + b"a" * 1024)
    f.truncate()
with tarfile.open("ctl.tar", "w") as t:
    t.addfile(*member("t\x1b]0;title\x07.txt", b"hi\n"))
    t.addfile(*member("l\x1b[2J", type=tarfile.SYMTYPE,
                      linkname="t\x1b]0;title\x07.txt"))
EOF

# A gzip stream whose data no longer matches its trailer: libarchive
# inflates it without a word, so the extraction checks every member's
# CRC-32 and length, before it writes anything from a file and after the
# end of a pipe.  Stored blocks keep the flipped byte from breaking the
# inflation itself.  The members of a stream in two parts are checked each.
mkdir gz && head -c 300000 /dev/urandom >gz/noise && tar cf gz.tar gz || fail "gz.tar"
head -c 200000 gz.tar | gzip -n >gz1 && tail -c +200001 gz.tar | gzip -n >gz2 &&
  cat gz1 gz2 >two.tgz && gzip -n <gz.tar >good.tgz || fail "gzip"
python3 - <<'PYTHON' || fail "flipping"
def write(name, data, at, bit=0x10):
    data = bytearray(data)
    data[at] ^= bit
    open(name, "wb").write(data)
good = open("good.tgz", "rb").read()
two = open("two.tgz", "rb").read()
first = len(open("gz1", "rb").read())
write("crc.tgz", good, len(good) // 2)
write("length.tgz", good, len(good) - 2)
write("second.tgz", two, first + (len(two) - first) // 2)
PYTHON
gzip -t crc.tgz 2>&1 | grep -q "crc error" || fail "gzip -t finds no crc error in crc.tgz"
gzip -t length.tgz 2>&1 | grep -q "length error" || fail "gzip -t finds no length error"
member() { echo "the $1 in the trailer of member $2 does not match its data"; }
while read -r archive how; do
  rm -rf x && mkdir x && cd x || exit 1
  "$P" -E tar xf ../$archive >../out 2>../err; rc=$?
  cd .. || exit 1
  printf 'Plimo Error: Problem with the gzip stream of ../%s: %s\nPlimo Error: Problem extracting tar: ../%s\n' \
    $archive "$(member $how)" $archive | diff - err || fail "$archive: exit $rc"
  [ $rc = 1 ] && [ -z "$(ls -A x)" ] || fail "$archive: exit $rc, extracted $(ls -RA x)"
done <<'CASES'
crc.tgz CRC-32 1
length.tgz length 1
second.tgz CRC-32 2
CASES
"$P" -E tar tf crc.tgz >out 2>err && fail "listing crc.tgz passed"
grep -qxF "Plimo Error: Problem with the gzip stream of crc.tgz: $(member CRC-32 1)" err ||
  fail "listing crc.tgz: $(cat err)"
# A pipe is read once: its damage shows after the end.
rm -rf x && mkdir x && cd x || exit 1
cat ../crc.tgz | "$P" -E tar xf /dev/stdin >../out 2>../err; rc=$?
cd .. || exit 1
[ $rc = 1 ] && grep -qxF "Plimo Error: Problem with the gzip stream of /dev/stdin: $(member CRC-32 1)" err ||
  fail "a pipe of crc.tgz: exit $rc, $(cat err)"
for archive in good.tgz two.tgz; do
  rm -rf x && mkdir x && cd x || exit 1
  "$P" -E tar xf ../$archive >../out 2>../err || fail "$archive: $(cat ../err)"
  cd .. || exit 1
  cmp -s gz/noise x/gz/noise || fail "$archive extracted"
done
cat good.tgz | (cd x && "$P" -E tar xf /dev/stdin) >out 2>err || fail "a pipe of good.tgz: $(cat err)"

mkdir cut && cd cut || exit 1
"$P" -E tar xf ../cut.tar >../out 2>../err; rc=$?
cd .. || exit 1
[ $rc = 1 ] || fail "cut entry: exit $rc"
grep -q "^Plimo Error: Problem with archive_read_data_block(): Truncated" err &&
  grep -q "^Plimo Error: Current file:big.bin$" err || fail "cut entry: $(cat err)"
[ "$(grep -c Truncated err)" = 1 ] || fail "cut entry reported twice: $(cat err)"
[ "$(ls cut)" = whole.txt ] || fail "cut entry left: $(ls -ls cut)"
[ "$(cat cut/whole.txt)" = whole ] || fail "entry before the cut one"

# Listings show control bytes escaped; extracted names keep them.
esc=$(printf '\033') bel=$(printf '\007')
for flags in tf tvf; do
  "$P" -E tar $flags ctl.tar >out 2>err || fail "$flags: $(cat err)"
  grep -q "$esc\|$bel" out && fail "$flags printed controls: $(od -c out)"
  grep -q 't\\x1B\]0;title\\x07\.txt' out || fail "$flags: $(cat out)"
done
grep -q 'l\\x1B\[2J -> t\\x1B\]0;title\\x07\.txt$' out || fail "tvf link: $(cat out)"
mkdir ctl && cd ctl || exit 1
"$P" -E tar xvf ../ctl.tar >../out 2>../err || fail "xvf: $(cat ../err)"
cd .. || exit 1
grep -q "$esc\|$bel" out && fail "xvf printed controls: $(od -c out)"
[ "$(sed -n 1p out)" = 'x t\x1B]0;title\x07.txt' ] || fail "xvf: $(cat out)"
[ "$(cat "ctl/t$esc]0;title$bel.txt")" = hi ] || fail "extracted names: $(ls ctl | od -c)"
(cd ctl && "$P" -E tar cvf ../again.tar "t$esc]0;title$bel.txt") >out 2>err ||
  fail "cvf: $(cat err)"
[ "$(cat out)" = 't\x1B]0;title\x07.txt' ] || fail "cvf: $(od -c out)"
"$P" -E tar tf again.tar >out 2>err && [ "$(cat out)" = 't\x1B]0;title\x07.txt' ] ||
  fail "cvf stored: $(cat out err)"

# Device nodes that an archive lists are not made, not even as root: each
# is skipped with a warning and the other entries are extracted.
python3 "$SRC/../helpers/device-tar.py" dev.tar d || fail "dev.tar"
mkdir dev && cd dev || exit 1
"$P" -E tar xf ../dev.tar >../out 2>../err || fail "devices: $(cat ../err)"
cd .. || exit 1
[ "$(ls dev/d)" = f.txt ] || fail "devices made: $(ls -l dev/d)"
printf 'Plimo Warning: Skipping the device node d/%s: extraction makes no device nodes\n' chr blk |
  diff - err || fail "device warnings"

# An entry that cannot be stored (a socket) fails the archive, and the
# name keeps the archive it held.
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('d/sock')" || fail "socket"
"$P" -E tar cf plain.tar d >out 2>err; rc=$?
[ $rc = 1 ] || fail "socket: exit $rc"
grep -q "^Plimo Error: archive_write_header: d/sock: pax format cannot archive sockets$" err ||
  fail "socket: $(cat err)"
"$P" -E tar tf plain.tar >out 2>&1 && cmp -s want out || fail "socket: plain.tar lost: $(cat out)"
[ -z "$(find . -name '*.tmp')" ] || fail "socket: left $(find . -name '*.tmp')"
exit 0
