# The sources of an external project come out of an archive without the
# device nodes it lists, as root too: each is skipped with a warning.
. "$SRC/../../lib/project.sh"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
python3 "$SRC/../../helpers/device-tar.py" "$WORK/devices.tar" pkg || fail "devices.tar"
project_configure -DARCHIVE="$WORK/devices.tar"
project_make
check "sources" f.txt "$(ls devices-prefix/src/devices)"
for node in chr blk; do
  grep -qxF "Plimo Warning: Skipping the device node pkg/$node: extraction makes no device nodes" make.log ||
    fail "no warning for $node: $(cat make.log)"
done
exit 0
