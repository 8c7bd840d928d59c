# Fetching external projects: an archive whose top entry is a link leading
# out of it, links inside archives, words with backslashes, semicolons,
# brackets or nothing in them, and a password in a URL, which a local HTTP
# server sees and nothing prints.
. "$SRC/../../lib/project.sh"
HELPERS=$(cd "$SRC/../../helpers" && pwd)
unset http_proxy https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY \
  ALL_PROXY NO_PROXY
mkdir archives outside tree
ln -s "$WORK/outside" tree/top && tar cf archives/top-link.tar -C tree top || fail "tar"
cp -r "$SRC/pkg" tree/pkg && ln -s sub tree/pkg/rel && ln -s "$WORK/outside" tree/pkg/abs &&
  tar czf archives/links.tar.gz -C tree pkg || fail "tar"
# Another file system for TMP_DIR, where there is one.
other=
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
  [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$WORK")" ]; then
  other=$(mktemp -d /dev/shm/external-project.XXXXXX) || fail "mktemp"
fi

python3 "$HELPERS/dashboard-stub.py" --root "$WORK/archives" --log "$WORK/http.log" \
  --port-file "$WORK/http.port" --details &
STUB=$!
trap 'kill $STUB 2>/dev/null; [ -n "$other" ] && rm -rf "$other"' EXIT
wait_for_file "$WORK/http.port"
port=$(cat "$WORK/http.port")
url="http://user:******@127.0.0.1:$port"

project_configure -DARCHIVES="$WORK/archives" -DPORT=$port -DOTHER_TMP="$other"
tr -s ' \n' '  ' <configure.log | grep -qF "ExternalProject_Add(remote): the archive $url/links.tar.gz is built unchecked" ||
  fail "no warning: $(cat configure.log)"
project_make

# The link at the top.
src=toplink-prefix/src/toplink
[ -d $src ] && [ ! -L $src ] || fail "SOURCE_DIR is no folder of its own: $(ls -l toplink-prefix/src)"
check "the link at the top" "$WORK/outside" "$(readlink $src/top)"
[ -f $src/PATCHED ] || fail "no PATCHED in SOURCE_DIR: $(ls -la $src)"
check "outside" "" "$(ls -A "$WORK/outside")"
# Links inside the archive.
for s in links ${other:+copied}; do
  check "$s rel" sub "$(readlink $s-prefix/src/$s/rel)"
  check "$s abs" "$WORK/outside" "$(readlink $s-prefix/src/$s/abs)"
  check "$s file" inside "$(cat $s-prefix/src/$s/rel/f.txt)"
done

# The words.
cat >words.txt <<'WORDS'
[p\;q]
[a[b]
[c]]
[]
[x;y]
[a\]
[\\;]
[%E]
[$$]
[']
["q"]
[#]
WORDS
for f in build install own; do
  check "words of $f" "$(cat words.txt)" "$(cat words-prefix/src/words-build/$f.txt)"
done

# The password.
check "remote" inside "$(cat remote-prefix/src/remote/rel/f.txt)"
grep -qx "HEADER Authorization: Basic $(printf user:secret | base64)" "$WORK/http.log" ||
  fail "no credentials reached the server: $(cat "$WORK/http.log")"
grep -qxF -- "-- Downloading $url/links.tar.gz" remote-prefix/src/remote-stamp/remote-download-out.log ||
  fail "download log: $(cat remote-prefix/src/remote-stamp/remote-download-*.log)"
check "the script that holds the password" 600 \
  "$(stat -c %a remote-prefix/src/remote-stamp/remote-download.plimo)"
# Where nothing listens, the download fails; so does the extraction of an
# archive with entries outside its folder.
kill $STUB && wait $STUB 2>/dev/null
python3 - "$WORK/archives/escape.tar" "$WORK/outside" <<'PYTHON' || fail "escape.tar"
import io, sys, tarfile
with tarfile.open(sys.argv[1], "w") as tar:
    def add(name, kind=tarfile.REGTYPE, link=""):
        info = tarfile.TarInfo(name)
        info.type, info.linkname, info.size = kind, link, 0 if link else 2
        tar.addfile(info, None if link else io.BytesIO(b"x\n"))
    add("pkg/ok.txt")
    add("pkg/../../../up.txt")
    add(sys.argv[2] + "/absolute.txt")
    add("pkg/out", tarfile.SYMTYPE, sys.argv[2])
    add("pkg/out/through.txt")
PYTHON
# Stored blocks keep a flipped byte from breaking the inflation: only the
# trailer's CRC-32 tells.
mkdir -p noise/pkg && head -c 100000 /dev/urandom >noise/pkg/noise &&
  tar czf noise.tar.gz -C noise pkg && python3 - noise.tar.gz "$WORK/archives/damaged.tar.gz" <<'PYTHON' &&
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0x10
open(sys.argv[2], "wb").write(data)
PYTHON
  ! gzip -t archives/damaged.tar.gz 2>/dev/null || fail "damaged.tar.gz"
mkdir -p "$WORK/keep/swapped" "$WORK/elsewhere" && echo kept >"$WORK/keep/swapped/f.txt" &&
  ln -s elsewhere "$WORK/swap" || fail "folders"
"$PLIMO_BIN/plimo" -DBAD_PORT=$port -DKEEP="$WORK/keep" -DSWAP="$WORK/swap" . >>configure.log 2>&1 ||
  fail "configure: $(cat configure.log)"
rm "$WORK/swap" && ln -s keep "$WORK/swap" || fail "swap"
mkdir -p damaged-prefix/src/damaged && echo kept >damaged-prefix/src/damaged/f.txt ||
  fail "SOURCE_DIR of damaged"
make -k >make.raw 2>&1 && fail "a download from a closed port passed"
tr -s ' \n' '  ' <make.raw | grep -qF "The folder $WORK/keep/swapped of 'swapped' and SOURCE_DIR $WORK/swap/swapped lie one inside the other." ||
  fail "the swapped folder was copied: $(cat make.raw)"
check "the swapped folder" kept "$(cat "$WORK/keep/swapped/f.txt")"
tr -s ' \n' '  ' <make.raw | grep -qF "Cannot extract $WORK/archives/escape.tar for 'escape'." ||
  fail "escape.tar was extracted: $(cat make.raw)"
check "outside after escape.tar" "" "$(ls -A "$WORK/outside")"
check "up.txt of escape.tar" "" "$(find "$WORK" -name up.txt)"
tr -s ' \n' '  ' <make.raw | grep -qF "Cannot extract $WORK/archives/damaged.tar.gz for 'damaged'." ||
  fail "damaged.tar.gz was extracted: $(cat make.raw)"
grep -qF "the CRC-32 in the trailer of member 1 does not match its data" make.raw ||
  fail "no word of the CRC-32: $(cat make.raw)"
check "SOURCE_DIR of damaged" "f.txt kept" \
  "$(ls -A damaged-prefix/src/damaged) $(cat damaged-prefix/src/damaged/f.txt)"
grep -qxF -- "-- Downloading $url/none.tar.gz" make.raw || fail "no download line: $(cat make.raw)"
tr -s ' \n' '  ' <make.raw | grep -qF "Cannot download $url/none.tar.gz for 'bad': " ||
  fail "no failure: $(cat make.raw)"
found=$(grep -rl secret configure.log make.raw $(find . -name '*.log'))
[ -z "$found" ] || fail "the password is shown in $found"

# A link among the parents of SOURCE_DIR, turned after the configure to the
# folder that holds the project and its build tree: the download steps fail
# and leave both trees as they were.
cp -r "$SRC" "$WORK/proj" && mkdir -p "$WORK/links" &&
  for l in a b c d; do mkdir -p "$WORK/away/$l" && ln -s ../away/$l "$WORK/links/$l" || exit 1; done &&
  git init -q "$WORK/repo" && echo r >"$WORK/repo/r.txt" && git -C "$WORK/repo" add r.txt &&
  git -C "$WORK/repo" -c user.name=t -c user.email=t@example.invalid commit -qm r || fail "links"
project_configure_dir "$WORK/proj" proj-build -DLINKS="$WORK/links" -DARCHIVES="$WORK/archives" \
  -DFOLDER="$WORK/keep/swapped" -DREPO="$WORK/repo"
listing() { (cd "$WORK" && find proj proj-build/PlimoCache.txt proj-build/Makefile \
  -exec ls -ld --time-style=+%s {} + | sort); }
listing >"$WORK/listing.before"
for l in a b c d; do rm "$WORK/links/$l" && ln -s .. "$WORK/links/$l" || fail "turning $l"; done
make -k >make.raw 2>&1 && fail "a download into this project passed: $(cat make.raw)"
for c in "onto_archive a/proj proj" "onto_folder b/proj proj" "onto_build c/proj-build proj-build" \
  "onto_clone d/proj proj"; do
  set -- $c
  tr -s ' \n' '  ' <make.raw | grep -qF "The download step of '$1' does not replace SOURCE_DIR $WORK/links/$2, which now holds $WORK/$3." ||
    fail "$1 replaced its SOURCE_DIR: $(cat make.raw)"
done
check "the project's trees" "$(cat "$WORK/listing.before")" "$(listing)"
exit 0
