# file(INSTALL) of a file onto an entry that is no regular file: a link
# (to a file with the source's time, to the source itself, dangling), a
# named pipe or a socket with the source's time.  None is up to date: each
# is replaced by the copy, reported as "Installing: ", and what a link led
# to stays as it was.  The next run finds the copy up to date.  A folder
# in the way fails the install and stays.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 >/dev/null || { echo "SKIP: python3 makes the socket"; exit 77; }
mkdir src dst other
for n in tolink toself dangling fifo sock; do echo "$n" >src/$n; done
touch -d '2020-01-01 00:00:00' src/*
echo planted >other/planted && touch -r src/tolink other/planted
ln -s ../other/planted dst/tolink
ln -s "$WORK/src/toself" dst/toself
ln -s ../other/none dst/dangling
mkfifo dst/fifo && touch -h -r src/fifo dst/fifo
python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind("dst/sock")' || fail "socket"
touch -h -r src/sock dst/sock

names="tolink toself dangling fifo sock"
{ printf 'file(INSTALL'
  for n in $names; do printf ' "%s"' "$WORK/src/$n"; done
  printf ' DESTINATION "%s")\n' "$WORK/dst"; } >install.plimo
timeout 60 "$P" -P install.plimo >out 2>&1 || fail "install: $(cat out)"
for n in $names; do
  grep -qxF -- "-- Installing: $WORK/dst/$n" out || fail "$n: $(cat out)"
  [ -f dst/$n ] && [ ! -L dst/$n ] && [ "$(cat dst/$n)" = $n ] ||
    fail "$n is not the copy: $(ls -l dst/$n)"
done
[ "$(cat other/planted)" = planted ] || fail "written through the link"
[ ! -e other/none ] || fail "the dangling link's target was made"
[ "$(cat src/toself)" = toself ] && [ -f src/toself ] && [ ! -L src/toself ] ||
  fail "the source changed: $(ls -l src/toself)"

timeout 60 "$P" -P install.plimo >out 2>&1 || fail "again: $(cat out)"
for n in $names; do
  grep -qxF -- "-- Up-to-date: $WORK/dst/$n" out || fail "again, $n: $(cat out)"
done

# A folder with the source's time is not overwritten.
echo f >src/folder && mkdir dst/folder && touch dst/folder/keep &&
  touch -r src/folder dst/folder || fail "folder"
printf 'file(INSTALL "%s" DESTINATION "%s")\n' "$WORK/src/folder" "$WORK/dst" >folder.plimo
"$P" -P folder.plimo >out 2>&1 && fail "installing onto a folder passed: $(cat out)"
tr -s ' \n' '  ' <out | grep -qF "INSTALL cannot copy file \"$WORK/src/folder\" to \"$WORK/dst/folder\". Is a directory" ||
  fail "folder: $(cat out)"
[ -d dst/folder ] && [ -f dst/folder/keep ] || fail "the folder changed"
exit 0
