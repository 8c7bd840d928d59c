#!/bin/sh
# Packages a project of 5000 small installed files with "kesto -G TGZ" and
# compares it with "make install DESTDIR=... && tar czf" of the same build
# tree: a few interleaved rounds, the medians of both and their ratio (the
# goal is at most 1.0).  The install step alone ("make install DESTDIR=..."
# without the tar) is timed beside them, for comparing builds.
# Usage: bench/kesto-tgz.sh [rounds]   (after make; BIN=dir times the
# programs of another build, such as one of an earlier commit; OLD=dir
# times that build's kesto too, in the same rounds, beside this one)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
ROUNDS=${1:-5}
OLDK=${OLD:+$OLD/kesto}
[ -z "$OLDK" ] || [ -x "$OLDK" ] || { echo "no kesto in $OLD" >&2; exit 2; }
. "$TOP/bench/kesto-tree.sh"
kesto_project 50
kesto_config TGZ

# Both start from an empty staging tree: kesto's work tree from the round
# before is removed outside the timing, as the DESTDIR tree is, and the
# removal is on disk before the clock starts.
kesto_round() { # kesto [times file]
  rm -rf "$B/_Kesto_Packages" "$B/Bench-1.0.tar.gz"; sync
  timed "${2:-$WORK/kesto.times}" "cd '$B' && '${1:-$K}' --config ./Kesto-TGZ.plimo"
}
make_round() {
  rm -rf "$WORK/stage" "$WORK/make.tar.gz"; sync
  timed "$WORK/make.times" "cd '$B' && make install DESTDIR='$WORK/stage' &&
    tar czf '$WORK/make.tar.gz' -C '$WORK/stage' ."
}
install_round() {
  rm -rf "$WORK/stage"; sync
  timed "$WORK/install.times" "cd '$B' && make install DESTDIR='$WORK/stage'"
}

old_round() { [ -z "$OLDK" ] || kesto_round "$OLDK" "$WORK/old.times"; }

# One round of each to warm the caches, then interleaved rounds.  A run
# right after the removal of a staged tree waits for the file system to
# free it; every other round runs its steps backwards, so that each step
# follows each of the others as often.
kesto_round; make_round
: >"$WORK/kesto.times"; : >"$WORK/make.times"; : >"$WORK/install.times"
: >"$WORK/old.times"
interleaved "$ROUNDS" kesto_round old_round make_round install_round
files=$(tar tzf "$B/Bench-1.0.tar.gz" | grep -vc '/$')
echo "$(median "$WORK/kesto.times" 1) $(median "$WORK/make.times" 1)" \
  "$(median "$WORK/kesto.times" 2) $(median "$WORK/make.times" 2) $files $ROUNDS" \
  "$(median "$WORK/install.times" 1) $(median "$WORK/install.times" 2)" | awk '{
  printf "medians of %d rounds, %d files    wall      cpu\n", $6, $5
  printf "kesto -G TGZ                      %.3f s   %.3f s\n", $1, $3
  printf "make install DESTDIR && tar czf   %.3f s   %.3f s\n", $2, $4
  printf "ratio (goal <= 1.0)               %.2f      %.2f\n", $1 / $2, $3 / $4
  printf "make install DESTDIR alone        %.3f s   %.3f s\n", $7, $8
}'
if [ -n "$OLDK" ]; then
  echo "$(median "$WORK/old.times" 1) $(median "$WORK/old.times" 2)" \
    "$(median "$WORK/kesto.times" 1) $(median "$WORK/kesto.times" 2)" \
    "$(median "$WORK/make.times" 1) $(median "$WORK/make.times" 2)" | awk '{
    printf "kesto of OLD                      %.3f s   %.3f s\n", $1, $2
    printf "ratio of OLD                      %.2f      %.2f\n", $1 / $5, $2 / $6
    printf "this kesto / OLD                  %.2f      %.2f\n", $3 / $1, $4 / $2
  }'
fi
