# file(DOWNLOAD) from a local HTTP server writes a new file of its own
# beside the destination and moves it into place: whatever stands at the
# name FILE.part (a link to a file outside, a file of the user's, a named
# pipe) is never written, followed, waited for or removed, and a failed
# download leaves the destination and the folder as they were.  As root
# the downloads run as nobody, who can write only the download folder and
# the file the link points to.
. "$SRC/../lib/vardo-submit.sh"
P=$PLIMO_BIN/plimo
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
. "$SRC/../lib/nobody.sh"
printf 'the payload\n' >payload.txt
# A port on which nothing listens.
CLOSED=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_stub site

# listing: the folder's names, with the kind of each.
listing() {
  for f in dl/* dl/.[!.]*; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    if [ -L "$f" ]; then k=link; elif [ -p "$f" ]; then k=fifo; else k=file; fi
    printf '%s:%s ' "${f#dl/}" "$k"
  done
}

# name|what stands at x.txt.part|x.txt before|served|status|x.txt after
while IFS='|' read -r name planted before served status after; do
  rm -rf dl && mkdir dl && give dl || exit 1
  printf 'victim\n' >victim && cp victim victim.orig && give victim || exit 1
  case $planted in
    link) ln -s "$WORK/victim" dl/x.txt.part ;;
    own) printf 'mine\n' >dl/x.txt.part && give dl/x.txt.part ;;
    fifo) mkfifo dl/x.txt.part && give dl/x.txt.part ;;
  esac
  [ "$before" = none ] || { printf '%s\n' "$before" >dl/x.txt && give dl/x.txt; }
  case $served in
    good) url=http://127.0.0.1:$PORT/payload.txt ;;
    *) url=http://127.0.0.1:$CLOSED/payload.txt ;;
  esac
  printf 'file(DOWNLOAD "%s" "%s/dl/x.txt" STATUS st)\nmessage("[${st}]")\n' \
    "$url" "$WORK" >dl.plimo
  timeout 20 $AS "$P" -P dl.plimo >out 2>err
  rc=$?
  [ $rc = 124 ] && fail "$name: the download hung"
  [ $rc = 0 ] || fail "$name: status $rc: $(cat err)"
  grep -qF "[$status" err || fail "$name: the status: $(cat err)"
  cmp -s victim victim.orig || fail "$name: the link's target was written: $(cat victim)"
  case $planted in
    link) [ "$(readlink dl/x.txt.part)" = "$WORK/victim" ] || fail "$name: the link is gone" ;;
    own) [ "$(cat dl/x.txt.part)" = mine ] || fail "$name: the user's file changed" ;;
    fifo) [ -p dl/x.txt.part ] || fail "$name: the pipe is gone" ;;
  esac
  [ ! -L dl/x.txt ] || fail "$name: the destination is a link"
  case $after in
    payload) cmp -s payload.txt dl/x.txt || fail "$name: not downloaded: $(cat err)" ;;
    none) [ ! -e dl/x.txt ] || fail "$name: a destination was made" ;;
    *) [ "$(cat dl/x.txt)" = "$after" ] || fail "$name: the destination changed: $(cat dl/x.txt)" ;;
  esac
  # Only the destination and what was planted: no partial file is left.
  want=
  case $planted in
    link | fifo) want="x.txt.part:$planted " ;;
    own) want="x.txt.part:file " ;;
  esac
  [ "$after" = none ] || want="x.txt:file $want"
  [ "$(listing)" = "$want" ] || fail "$name: the folder holds $(listing), not $want"
done <<'TABLE'
good|none|none|good|0;"No error"|payload
good over a file|none|old|good|0;"No error"|payload
link planted, good|link|none|good|0;"No error"|payload
link planted, failed|link|none|closed|7;|none
link planted, failed over a file|link|old|closed|7;|old
the user's own x.txt.part|own|none|good|0;"No error"|payload
a named pipe at x.txt.part|fifo|none|good|0;"No error"|payload
failed|none|old|closed|7;|old
TABLE
stop_server "$PID"
exit 0
