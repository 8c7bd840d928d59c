# Sourced by the benchmark scripts that time commands in rounds, after
# they set TOP: sets PLIMO to bin/plimo (or the program PLIMO names) and
# WORK to a scratch directory removed at the end.

PLIMO=${PLIMO:-$TOP/bin/plimo}
[ -x "$PLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

now() { date +%s.%N; }

# timed NAME DIR COMMAND...: runs the command in DIR, quietly, and appends
# its seconds to $WORK/NAME.times; stops the script when it fails.  The
# files written before are flushed first, so that their writing does not
# fall into the time.
timed() {
  _name=$1 _dir=$2
  shift 2
  sync
  _t0=$(now)
  (cd "$_dir" && "$@" >"$WORK/last.log" 2>&1) ||
    { echo "failed: $*" >&2; cat "$WORK/last.log" >&2; exit 1; }
  _t1=$(now)
  echo "$_t0 $_t1" | awk '{ printf "%.4f\n", $2 - $1 }' >>"$WORK/$_name.times"
}

# median NAME: the median of the seconds timed under NAME.
median() {
  sort -n "$WORK/$1.times" | awk '{ t[NR] = $1 }
    END { printf "%.4f", (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# ratio_row LABEL SMALL LARGE: one line of a table: the medians under
# SMALL and LARGE and the second over the first.
ratio_row() {
  echo "$(median "$2") $(median "$3")" | awk -v what="$1" \
    '{ printf "%-30s %10.3f %10.3f %8.2f\n", what, $1, $2, $2 / $1 }'
}

have_meson=
command -v meson >/dev/null 2>&1 && have_meson=1
