# A root of its own for the cases that remove "/" or walk through mounts:
# the case's inner script runs in a private mount namespace, chrooted into
# a fresh tmpfs that holds only plimo (with its modules), the tools the
# script names and their libraries.  The script refuses to run anywhere
# else.  Sourced by shell tests; needs PLIMO_BIN and WORK.
#
# Inside, the working directory is /work, P names plimo, /proc is mounted,
# /dev holds null alone and /bin holds sh, mount, umount, cat, mkdir,
# touch, ln and rm besides the named tools.

# sandbox_run SCRIPT [TOOL...]: runs the shell script SCRIPT in the
# sandbox and returns its status; skips the case (77) when no sandbox can
# be made here.  Each TOOL (a name on PATH or a path) is copied to /bin.
# SANDBOX_SETUP, when set, is evaluated in the namespace before the
# chroot, in $WORK, with SANDBOX_ROOT naming the new root: it may mount
# there or copy files in.
sandbox_run() {
  command -v unshare >/dev/null 2>&1 || { echo "SKIP: no unshare"; exit 77; }
  unshare -m --propagation private true 2>/dev/null ||
    { echo "SKIP: no private mount namespace here"; exit 77; }
  SANDBOX_TOKEN=$$.$(date +%s%N)
  export SANDBOX_TOKEN SANDBOX_SETUP PLIMO_BIN WORK
  unshare -m --propagation private sh -c '. "$0"; sandbox_enter "$@"' \
    "$SANDBOX_LIB" "$@"
}

# Where this file is, for the new namespace's shell: a case one folder
# deeper than Tests/shell sets it before sourcing.
SANDBOX_LIB=${SANDBOX_LIB:-$SRC/../lib/sandbox.sh}

# Copies a program and the libraries it loads to the same paths below $1.
sandbox_copy() {
  mkdir -p "$1$(dirname "$2")" && cp -L "$2" "$1$2" || return 1
  for _lib in $(ldd "$2" 2>/dev/null | sed -n 's|.*=> \(/[^ ]*\).*|\1|p; s|^[[:space:]]*\(/[^ ]*\) (.*|\1|p'); do
    [ -e "$1$_lib" ] || { mkdir -p "$1$(dirname "$_lib")" && cp -L "$_lib" "$1$_lib"; } || return 1
  done
}

# In the new namespace: builds the root and enters it.
sandbox_enter() {
  _script=$1
  shift
  SANDBOX_ROOT=$WORK/.sandbox
  mkdir -p "$SANDBOX_ROOT" &&
    mount -t tmpfs -o size=512m,mode=755 sandbox "$SANDBOX_ROOT" ||
    { echo "SKIP: cannot mount a tmpfs here"; exit 77; }
  _r=$SANDBOX_ROOT
  mkdir -p "$_r/bin" "$_r/plimo/bin" "$_r/proc" "$_r/dev" "$_r/tmp" "$_r/work" || exit 1
  sandbox_copy "$_r" /bin/sh || exit 1
  sandbox_copy "$_r" "$PLIMO_BIN/plimo" && mv "$_r$PLIMO_BIN/plimo" "$_r/plimo/bin/" || exit 1
  cp -R "$PLIMO_BIN/../Modules" "$_r/plimo/" || exit 1
  for _tool in mount umount cat mkdir touch ln rm "$@"; do
    _path=$(command -v "$_tool") || { echo "FAIL: no $_tool here"; exit 1; }
    sandbox_copy "$_r" "$_path" && cp -L "$_path" "$_r/bin/$(basename "$_tool")" || exit 1
  done
  touch "$_r/dev/null" && mount --bind /dev/null "$_r/dev/null" || exit 1
  echo "$SANDBOX_TOKEN" >"$_r/.plimo-sandbox"
  { sandbox_guard; cat "$_script"; } >"$_r/work/inner.sh" || exit 1
  if [ -n "$SANDBOX_SETUP" ]; then
    eval "$SANDBOX_SETUP" || exit 1
  fi
  _chroot=$(command -v chroot) || { echo "SKIP: no chroot"; exit 77; }
  exec env -i PATH=/bin P=/plimo/bin/plimo SANDBOX_TOKEN="$SANDBOX_TOKEN" \
    "$_chroot" "$_r" /bin/sh -c 'cd /work && exec /bin/sh inner.sh'
}

# The first lines of every inner script: it stops unless / bears this
# run's mark and is a tmpfs (seen once proc is mounted, after the mark).
sandbox_guard() {
  cat <<'EOF'
[ -n "$SANDBOX_TOKEN" ] && [ "$(cat /.plimo-sandbox 2>/dev/null)" = "$SANDBOX_TOKEN" ] &&
  mount -t proc proc /proc &&
  (while read -r _id _parent _dev _base _point _rest; do
    [ "$_point" = / ] && case $_rest in *" - tmpfs "*) exit 0 ;; esac
  done; exit 1) </proc/self/mountinfo ||
  { echo "FAIL: not in the sandbox; refusing to run"; exit 1; }
EOF
}
