# Helpers of the submission tests; sourced by Tests/shell/vardo-submit-*.sh.
# Needs PLIMO_BIN, SRC and WORK.

V=$PLIMO_BIN/vardo
HELPERS=$(cd "$SRC/../helpers" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

# The proxies of the environment would reach libcurl by themselves.
unset http_proxy https_proxy ftp_proxy all_proxy no_proxy \
  HTTPS_PROXY ALL_PROXY NO_PROXY HTTP_PROXY HTTP_PROXY_PORT HTTP_PROXY_TYPE \
  HTTP_PROXY_USER HTTP_PROXY_PASSWD FTP_PROXY FTP_PROXY_PORT FTP_PROXY_TYPE

SERVERS=
trap 'for p in $SERVERS; do kill "$p" 2>/dev/null; done' EXIT

# Waits for the port file $1 of a server just started; sets PORT.
wait_port() {
  n=0
  while [ ! -s "$1" ]; do
    n=$((n + 1))
    [ $n -gt 400 ] && fail "the server of $1 did not start"
    sleep 0.05
  done
  PORT=$(cat "$1")
}

# start_stub NAME [OPTION...]: the dashboard stub, logging to NAME.log;
# sets PORT and PID.
start_stub() {
  name=$1
  shift
  rm -f "$name.port" "$name.log"
  python3 "$HELPERS/dashboard-stub.py" --root "$WORK" --log "$WORK/$name.log" \
    --port-file "$WORK/$name.port" "$@" &
  PID=$!
  SERVERS="$SERVERS $PID"
  wait_port "$name.port"
}

stop_server() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Writes the configuration: site node1, build linux-gcc, this directory
# as build directory, then the lines of standard input.
configure() {
  {
    echo "Site: node1"
    echo "BuildName: linux-gcc"
    echo "BuildDirectory: $WORK"
    cat
  } >VardoConfiguration.ini
}

# Makes the tag and Notes.xml with the configuration on standard input;
# sets TAG, TAGDIR and PREFIX (the remote name prefix).
dashboard() {
  configure
  echo "a note" >note.txt
  "$V" -T Notes -A note.txt >notes.out 2>&1 || fail "notes: $(cat notes.out)"
  TAG=$(head -n 1 Testing/TAG)
  TAGDIR=$WORK/Testing/$TAG
  PREFIX=node1___linux-gcc___$TAG-Experimental___XML___
}

# The submit log of the last run.
submit_log() {
  cat Testing/Temporary/LastSubmit_"$TAG".log
}
