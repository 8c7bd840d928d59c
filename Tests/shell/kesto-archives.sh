# The archive generators: the TGZ run's messages, every format read back by
# its own tool, and separate option stores for two generators of one run.
. "$SRC/../lib/kesto.sh"
for tool in tar gzip bzip2 unzip; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
kesto_root
kesto_tree tree
ln -s tool tree/bin/link

kesto_config cfg.plimo "$WORK/tree" </dev/null
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "TGZ: $(cat err)"
[ -s err ] && fail "TGZ stderr: $(cat err)"
kesto_norm out >got
cat >want <<'OUT'
Kesto: Create package using TGZ
Kesto: Install projects
Kesto: - Install directory: <WORK>/tree
Kesto: Create package
Kesto: - package: <WORK>/pkg/demo-1.0.tar.gz generated.
OUT
diff want got || fail "TGZ stdout"
printf 'demo-1.0/bin/link\ndemo-1.0/bin/tool\ndemo-1.0/share/doc/readme.txt\n' >list
tar -tzf pkg/demo-1.0.tar.gz | sort | diff list - || fail "TGZ listing"
# The link stays a link, the program keeps its mode.
tar -tvzf pkg/demo-1.0.tar.gz | grep -q '^lrwxrwxrwx .* demo-1.0/bin/link -> tool$' ||
  fail "link not stored as a link: $(tar -tvzf pkg/demo-1.0.tar.gz)"
tar -tvzf pkg/demo-1.0.tar.gz | grep -q '^-rwxr-xr-x .* demo-1.0/bin/tool$' || fail "mode of tool"
# The work tree stays; the package is a copy.
[ -f pkg/_Kesto_Packages/TGZ/demo-1.0.tar.gz ] && [ -f pkg/_Kesto_Packages/TGZ/demo-1.0/bin/tool ] ||
  fail "work tree"

# The other formats; the staging directory's name is kept (TGZ's default).
kesto_run --config cfg.plimo -G 'TBZ2;TZ;ZIP'
[ "$rc" = 0 ] || fail "TBZ2;TZ;ZIP: $(cat err)"
bzip2 -dc pkg/demo-1.0.tar.bz2 | tar -tf - | sort | diff list - || fail "TBZ2 listing"
gzip -dc pkg/demo-1.0.tar.Z | tar -tf - | sort | diff list - || fail "TZ listing"
head -c 2 pkg/demo-1.0.tar.Z | od -An -tx1 | grep -q '1f 9d' || fail "TZ is not compress data"
unzip -Z1 pkg/demo-1.0.zip | sort | diff list - || fail "ZIP listing"
mkdir z && (cd z && unzip -q ../pkg/demo-1.0.zip) && cmp z/demo-1.0/share/doc/readme.txt tree/share/doc/readme.txt ||
  fail "ZIP content"

# Without the top-level directory the entries start below it.
kesto_config flat.plimo "$WORK/tree" <<'CFG'
set(KESTO_INCLUDE_TOPLEVEL_DIRECTORY 0)
CFG
kesto_run --config flat.plimo -G TGZ
printf 'bin/link\nbin/tool\nshare/doc/readme.txt\n' >flat
tar -tzf pkg/demo-1.0.tar.gz | sort | diff flat - || fail "flat listing"

# Each generator of a run has its own copy of the options: what the first
# one's install script and names set never reaches the second.
cat >count.plimo <<CFG
set(SEEN "\${SEEN}x")
file(APPEND "$WORK/seen" "\${KESTO_GENERATOR} \${SEEN} \${KESTO_TOPLEVEL_DIRECTORY}\n")
CFG
kesto_config two.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALL_SCRIPT "$WORK/count.plimo")
CFG
kesto_run --config two.plimo -G 'TGZ;ZIP'
[ "$rc" = 0 ] || fail "TGZ;ZIP: $(cat err)"
printf '%s\n' "TGZ x <WORK>/pkg/_Kesto_Packages/TGZ" "ZIP x <WORK>/pkg/_Kesto_Packages/ZIP" >want
kesto_norm seen | diff want - || fail "option stores are shared"
[ -f pkg/demo-1.0.tar.gz ] && [ -f pkg/demo-1.0.zip ] || fail "TGZ;ZIP packages"

# A configured output prefix receives the packages; the work tree stays.
kesto_config prefix.plimo "$WORK/tree" <<CFG
set(KESTO_OUTPUT_FILE_PREFIX "$WORK/final")
CFG
mkdir final
kesto_run --config prefix.plimo -G TGZ
[ -f final/demo-1.0.tar.gz ] && [ -f pkg/_Kesto_Packages/TGZ/demo-1.0.tar.gz ] || fail "output prefix"

# An entry that cannot go into the archive (a socket that the install
# script leaves in the staging tree) fails every kind, and no archive is
# left in the work tree or beside it.
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
cat >sock.plimo <<'CFG'
file(MAKE_DIRECTORY "${KESTO_TEMPORARY_DIRECTORY}/run")
execute_process(COMMAND python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('sock')"
  WORKING_DIRECTORY "${KESTO_TEMPORARY_DIRECTORY}/run")
CFG
kesto_config sock.cfg "$WORK/tree" <<CFG
set(KESTO_INSTALL_SCRIPT "$WORK/sock.plimo")
CFG

# A ZIP entry is flagged UTF-8 only when its name is: Python's zipfile,
# which decodes the flagged names, reads the archive, and both names keep
# their bytes.
mkdir -p names/share
: >"names/share/$(printf 'caf\303\251')"
: >"names/share/$(printf '\377\376')"
kesto_config names.plimo "$WORK/names" </dev/null
kesto_run --config names.plimo -G ZIP
[ "$rc" = 0 ] || fail "ZIP of names: $(cat err)"
python3 - pkg/demo-1.0.zip >names.txt <<'PY' || fail "zipfile: $(cat names.txt)"
import sys, zipfile
for i in sorted(zipfile.ZipFile(sys.argv[1]).infolist(), key=lambda i: i.filename):
    utf8 = bool(i.flag_bits & 0x800)
    print(i.filename.encode("utf-8" if utf8 else "cp437"), utf8)
PY
printf '%s\n' "b'demo-1.0/share/caf\\xc3\\xa9' True" "b'demo-1.0/share/\\xff\\xfe' False" | diff - names.txt ||
  fail "ZIP names"

rm -rf pkg
for kind in TGZ:tar.gz TBZ2:tar.bz2 TZ:tar.Z ZIP:zip STGZ:sh; do
  gen=${kind%%:*}
  kesto_run --config sock.cfg -G $gen
  [ "$rc" = 1 ] || fail "$gen with a socket: exit $rc"
  grep -q "^Kesto Error: Problem while adding file< $WORK/pkg/_Kesto_Packages/$gen/demo-1.0/run/sock> .* cannot archive sockets$" err ||
    fail "$gen with a socket: $(cat err)"
  left=$(find pkg -name "demo-1.0*.${kind#*:}*")
  [ -z "$left" ] || fail "$gen with a socket left $left"
done
exit 0
