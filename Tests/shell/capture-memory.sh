# What execute_process captures and what file(STRINGS) finds costs memory
# near its own size: once a capture held three times its size, and a list
# of short strings twenty.
fail() { echo "$@"; exit 1; }
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (package time)"

cat >gen.sh <<'T'
#!/bin/sh
head -c "$1" /dev/zero | tr '\0' x
T
chmod +x gen.sh
yes ab | head -n 8000000 >strings.txt
echo 'message("nothing")' >base.plimo
# the script | the bytes of the value it keeps
while IFS='|' read -r script size; do
  printf '%s\n' "$script" >t.plimo
  for s in base t; do
    # Freed memory is given back at once under the address sanitizer.
    /usr/bin/time -o rss -f %M \
      env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" \
      "$PLIMO_BIN/plimo" -P $s.plimo >out 2>err || fail "$script: $(cat out err)"
    eval "$s=\$(tail -1 rss)"
  done
  # The value is held once, with room for a block being filled.
  grown=$(((t - base) * 1024))
  [ $grown -ge $((size * 9 / 10)) ] && [ $grown -le $((size * 3 / 2 + 50000000)) ] ||
    fail "$script: $base KB without it, $t KB with $size bytes"
done <<TABLE
execute_process(COMMAND $WORK/gen.sh 67108864 OUTPUT_VARIABLE v)|67108864
execute_process(COMMAND $WORK/gen.sh 67108864 OUTPUT_VARIABLE v ERROR_VARIABLE v)|67108864
file(STRINGS strings.txt v)|23999999
TABLE
exit 0
