# Sourced by the benchmark scripts that count, after they set WORK (a
# scratch directory).
have_strace=
command -v strace >/dev/null 2>&1 && strace -f -o /dev/null true 2>/dev/null &&
  have_strace=1
# quiet DIR COMMAND...: runs the command in DIR, its output only on failure.
quiet() {
  _dir=$1
  shift
  (cd "$_dir" && "$@") >"$WORK/last.log" 2>&1 || { cat "$WORK/last.log" >&2; exit 1; }
}
# count DIR COMMAND...: the instructions of the command and every program
# it starts, counted by callgrind.
count() {
  _dir=$1
  shift
  rm -f "$WORK"/vg.*
  quiet "$_dir" valgrind --tool=callgrind --trace-children=yes \
    --callgrind-out-file=/dev/null --log-file="$WORK/vg.%p" "$@"
  cat "$WORK"/vg.* | sed -n 's/.*Collected : *//p' |
    awk '{ n += $1 } END { printf "%.0f", n }'
}
# depend_step DIR: the target's depend command as Makefile2 runs it, into
# STEP; exits when there is none.
depend_step() {
  STEP=$(sed -n 's/^\t\$(PLIMO_COMMAND) \(-E plimo_depends .*\) --color=\$(COLOR)$/\1/p' \
    "$1/PlimoFiles/Makefile2" | head -n 1)
  [ -n "$STEP" ] || { echo "no depend step in $1/PlimoFiles/Makefile2" >&2; exit 1; }
}
# calls DIR COMMAND...: "processes status-calls" of the command.
calls() {
  _dir=$1
  shift
  if [ -z "$have_strace" ]; then
    echo "- -"
    return
  fi
  quiet "$_dir" strace -f -c -o "$WORK/strace.txt" "$@"
  # The columns: time, seconds, per call, calls, [errors,] name.
  awk '$NF == "execve" { procs += $4 }
    $NF ~ /^(stat|lstat|fstat|newfstatat|fstatat64|statx|stat64|lstat64)$/ { stats += $4 }
    END { printf "%d %d", procs, stats }' "$WORK/strace.txt"
}
