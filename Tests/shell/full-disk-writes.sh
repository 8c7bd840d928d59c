# Copies, tar archives and file(WRITE) on a full file system: the run
# fails with the file and the reason, no file cut short takes the
# destination's name, an older file keeps its content and mode, and no
# temporary file stays behind.  With room again each writes the whole file
# under the mode it always had.
. "$SRC/../lib/smallfs.sh"
P=$PLIMO_BIN/plimo

smallfs_mount fs 1m
head -c 100000 /dev/urandom >big.bin
chmod 750 big.bin
printf 'file(READ "%s/big.bin" data HEX)\nfile(WRITE "${out}" "${data}")\n' \
  "$WORK" >write.plimo
# The error text with its lines joined, as the driver wraps long lines.
error_has() { tr -s ' \n' '  ' <"$WORK/err" | grep -qF "$1"; }
leftovers() { find "$WORK/fs" -name '*.tmp'; }

# name | arguments, @ standing for the destination | message | mode with room
table() {
  cat <<'TABLE'
copy|-E copy big.bin @|Error copying file "big.bin" to "@": No space left on device|750
copy_if_different|-E copy_if_different big.bin @|Error copying file (if different) from "big.bin" to "@": No space left on device|750
tar|-E tar cf @ big.bin|Plimo Error: Cannot write output file "@": No space left on device Plimo Error: Problem creating tar: @|640
tgz|-E tar czf @ big.bin|Plimo Error: Cannot write output file "@": No space left on device|640
write|-Dout=@ -P write.plimo|file WRITE could not write file: @ No space left on device|640
TABLE
}

# run NAME ARGUMENTS: plimo with fs/NAME (a full path for a script) for @.
run() {
  dest=fs/$1
  [ "${2#*-P}" = "$2" ] || dest=$WORK/fs/$1
  # shellcheck disable=SC2046
  "$P" $(printf '%s\n' "$2" | sed "s|@|$dest|g") >"$WORK/out" 2>"$WORK/err"
  rc=$?
}

# Older files, written while there is room.
table | while IFS='|' read -r name args msg mode; do
  printf 'old\n' >"fs/$name" && chmod 640 "fs/$name"
done
smallfs_fill "$WORK/fs"

while IFS='|' read -r name args msg mode; do
  for file in "$name.new" "$name"; do
    run "$file" "$args"
    want=$(printf '%s\n' "$msg" | sed "s|@|$dest|g")
    [ "$rc" = 1 ] || fail "$file: exit $rc: $(cat "$WORK/err")"
    error_has "$want" || fail "$file: want '$want': $(cat "$WORK/err")"
    [ -z "$(leftovers)" ] || fail "$file: left $(leftovers)"
  done
  [ ! -e "fs/$name.new" ] || fail "$name: a cut-short file took the name"
  [ "$(cat "fs/$name")" = old ] || fail "$name: the older file is lost"
  [ "$(stat -c %a "fs/$name")" = 640 ] || fail "$name: mode $(stat -c %a "fs/$name")"
done <<EOF
$(table)
EOF

# With room the same commands write the whole file.
rm -f fs/.filler
hex=$(od -An -v -tx1 big.bin | tr -d ' \n')
while IFS='|' read -r name args msg mode; do
  run "$name" "$args"
  [ "$rc" = 0 ] || fail "$name with room: $(cat "$WORK/err")"
  [ "$(stat -c %a "fs/$name")" = "$mode" ] ||
    fail "$name with room: mode $(stat -c %a "fs/$name")"
  case $name in
    copy*) cmp -s big.bin "fs/$name" ;;
    tar) tar -xOf "fs/$name" | cmp -s big.bin - ;;
    tgz) tar -xzOf "fs/$name" | cmp -s big.bin - ;;
    write) [ "$hex" = "$(cat "fs/$name")" ] ;;
  esac || fail "$name with room: content"
  [ -z "$(leftovers)" ] || fail "$name with room: left $(leftovers)"
done <<EOF
$(table)
EOF
exit 0
