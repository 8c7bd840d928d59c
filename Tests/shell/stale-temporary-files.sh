# A run that writes a file first removes the temporary files of that same
# file that killed runs left: "<file>.plimo-<mark>-<pid>-<n>-<random>.tmp"
# under this system's mark, whose process is gone.  A user's file of a like
# name, the temporary of another file in the folder, a live process's, one
# given in another process id namespace, one of the form before the random
# digits, a directory and a link stay.  Planted
# beside a file plimo generates, the cache, a file of file(WRITE), a copy,
# a tar archive, a make install and a kesto package.
. "$SRC/../lib/kesto.sh"
P=$PLIMO_BIN/plimo

# A process id no process has now.
dead=
for try in 1 2 3 4 5; do
  sh -c 'exit 0' &
  pid=$!
  wait $pid
  kill -0 $pid 2>/dev/null || { dead=$pid; break; }
done
[ -n "$dead" ] || { echo "SKIP: no free process id found"; exit 77; }
live=$$

# The mark of the temporary names given here ($1 runs plimo), as the
# message about a generated file that a directory blocks shows it.
mark_of() {
  rm -rf probe && mkdir -p probe/Makefile
  (cd probe && $1 "$P" ../src) >probe.log 2>&1
  sed -n 's/.*Makefile\.plimo-\([0-9a-f]*\)-[0-9]*-[0-9]*-[0-9a-f]*\.tmp.*/\1/p' \
    probe.log | head -n 1
}
mkdir src
printf 'project(P NONE)\ninstall(FILES data.txt DESTINATION share)\n' \
  >src/PlimoLists.txt
echo new >src/data.txt
mark=$(mark_of "")
[ -n "$mark" ] || fail "no mark: $(cat probe.log)"
[ "$mark" != 0000000000000000 ] ||
  { echo "SKIP: this system cannot be told, and nothing is swept"; exit 77; }
# The mark of another process id namespace, where the namespace can be made.
other=$(mark_of "unshare --pid --fork --mount-proc")
[ "$other" != "$mark" ] || fail "another namespace has the same mark"
[ -n "$other" ] || other=0000000000000001

# The names that must stay beside the file NAME: a live process's, another
# namespace's, the users' and the look-alikes, another file's.
r=0123456789abcdef
kept() {
  t=$1.plimo-$mark
  echo "$t-$live-1-$r.tmp $1.plimo-$other-$dead-1-$r.tmp $1.$dead-1-$r.tmp" \
    "report.2023-12.tmp notes.1999-1.tmp thesis.2023-3.tmp $t-$dead-1-$r.tmp.keep" \
    "$t-0$dead-1-$r.tmp $t-$dead-01-$r.tmp $t-$dead--$r.tmp $t.$dead-1-$r.tmp" \
    "$t-$dead-1.tmp $t-$dead-1-${r}0.tmp other-$1.plimo-$mark-$dead-1-$r.tmp"
}
# plant DIR NAME...: stale files, and the ones that must stay.
plant() {
  d=$1
  shift
  for n; do
    : >"$d/$n.plimo-$mark-$dead-1-$r.tmp"
    head -c 4096 /dev/zero >"$d/$n.plimo-$mark-$dead-27-fedcba9876543210.tmp"
    for keep in $(kept "$n"); do
      : >"$d/$keep"
    done
    mkdir "$d/$n.plimo-$mark-$dead-2-$r.tmp"
    ln -s "$n" "$d/$n.plimo-$mark-$dead-3-$r.tmp"
  done
}
# check WHAT DIR NAME...: only what must stay is left of the temporary files.
check() {
  what=$1 d=$2
  shift 2
  for n; do
    kept "$n" | tr ' ' '\n'
    echo "$n.plimo-$mark-$dead-2-$r.tmp"
    echo "$n.plimo-$mark-$dead-3-$r.tmp"
  done | grep 'tmp$' | sort -u >"$WORK/want"
  ls -A "$d" | grep 'tmp$' | sort >"$WORK/got"
  diff "$WORK/want" "$WORK/got" >"$WORK/diff" || fail "$what: $(cat "$WORK/diff")"
  for n; do
    [ -f "$d/$n.plimo-$mark-$dead-1-$r.tmp.keep" ] &&
      [ -d "$d/$n.plimo-$mark-$dead-2-$r.tmp" ] &&
      [ -L "$d/$n.plimo-$mark-$dead-3-$r.tmp" ] ||
      fail "$what: a kept name changed kind"
  done
}

# Generated files and the cache: the second configure.
mkdir b
(cd b && "$P" -D "PLIMO_INSTALL_PREFIX=$WORK/prefix" ../src >../log 2>&1) ||
  fail "configure: $(cat log)"
plant b Makefile PlimoCache.txt
(cd b && "$P" . >../log 2>&1) || fail "reconfigure: $(cat log)"
check "plimo" b Makefile PlimoCache.txt

# make install into a prefix that other software shares.
mkdir -p prefix/share
echo old >prefix/share/data.txt
touch -d 2000-01-01 prefix/share/data.txt
plant prefix/share data.txt
(cd b && make install >../log 2>&1) || fail "make install: $(cat log)"
check "make install" prefix/share data.txt
[ "$(cat prefix/share/data.txt)" = new ] || fail "make install: not installed"

# file(WRITE), a copy into a folder and a tar archive.
mkdir w c t
plant w notes.txt
echo "file(WRITE \"$WORK/w/notes.txt\" \"text\")" >write.plimo
"$P" -P write.plimo >log 2>&1 || fail "file(WRITE): $(cat log)"
check "file(WRITE)" w notes.txt
plant c data.txt
"$P" -E copy src/data.txt c/ >log 2>&1 || fail "copy: $(cat log)"
check "copy" c data.txt
[ "$(cat c/data.txt)" = new ] || fail "copy: not copied"
plant t a.tar
"$P" -E tar cf t/a.tar src >log 2>&1 || fail "tar: $(cat log)"
check "tar" t a.tar

# A kesto package: the folder it is copied into.
kesto_root
kesto_tree tree
kesto_config cfg.plimo "$WORK/tree" </dev/null
mkdir pkg
plant pkg demo-1.0.tar.gz
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "kesto: $(cat err)"
check "kesto" pkg demo-1.0.tar.gz
tar -tzf pkg/demo-1.0.tar.gz >/dev/null || fail "kesto: package unreadable"
exit 0
