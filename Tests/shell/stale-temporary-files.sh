# A run that writes into a folder first removes there the temporary files
# that killed runs left: the names "<file>.<pid>-<n>.tmp" this system gives,
# whose process is gone.  A live process's file, names of any other form, a
# directory and a link of the same form stay.  Planted beside a file plimo
# generates, a kesto package and an installed file.
. "$SRC/../lib/kesto.sh"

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

# The names that must stay, beside the file NAME: a live process's, the
# look-alikes, then a directory and a link of the stale form.
kept() {
  echo "$1.$live-1.tmp $1.$dead-1.tmp.keep $1.${dead}x-1.tmp $1.$dead.tmp" \
    "$1.$dead-.tmp $1.$dead-01.tmp $1.0$dead-1.tmp .$dead-1.tmp $1-$dead-1.tmp"
}
# plant DIR NAME: stale files, and the ones that must stay.
plant() {
  : >"$1/$2.$dead-1.tmp"
  head -c 4096 /dev/zero >"$1/$2.$dead-27.tmp"
  for keep in $(kept "$2"); do
    : >"$1/$keep"
  done
  mkdir "$1/$2.$dead-2.tmp"
  ln -s "$2" "$1/$2.$dead-3.tmp"
}
# check DIR NAME WHAT: only what must stay is left of the temporary files.
check() {
  { kept "$2" | tr ' ' '\n'; echo "$2.$dead-2.tmp"; echo "$2.$dead-3.tmp"; } |
    grep 'tmp$' | sort >"$WORK/want"
  ls -A "$1" | grep 'tmp$' | sort >"$WORK/got"
  diff "$WORK/want" "$WORK/got" >"$WORK/diff" || fail "$3: $(cat "$WORK/diff")"
  [ -f "$1/$2.$dead-1.tmp.keep" ] && [ -d "$1/$2.$dead-2.tmp" ] &&
    [ -L "$1/$2.$dead-3.tmp" ] || fail "$3: a kept name changed kind"
}

# A file plimo generates: the second configure sweeps the build folder.
mkdir src b
echo 'project(P NONE)' >src/PlimoLists.txt
(cd b && "$PLIMO_BIN/plimo" ../src >../log 2>&1) || fail "configure: $(cat log)"
plant b Makefile
(cd b && "$PLIMO_BIN/plimo" . >../log 2>&1) || fail "reconfigure: $(cat log)"
check b Makefile "plimo"

# A kesto package: the folder it is copied into.
kesto_root
kesto_tree tree
kesto_config cfg.plimo "$WORK/tree" </dev/null
mkdir pkg
plant pkg demo-1.0.tar.gz
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "kesto: $(cat err)"
check pkg demo-1.0.tar.gz "kesto"
tar -tzf pkg/demo-1.0.tar.gz >/dev/null || fail "kesto: package unreadable"

# An installed file, beside an older copy.
mkdir -p inst
echo old >inst/data.txt
touch -d 2000-01-01 inst/data.txt
echo new >data.txt
plant inst data.txt
echo "file(INSTALL \"$WORK/data.txt\" DESTINATION \"$WORK/inst\")" >inst.plimo
"$PLIMO_BIN/plimo" -P inst.plimo >log 2>&1 || fail "install: $(cat log)"
check inst data.txt "install"
[ "$(cat inst/data.txt)" = new ] || fail "install: not installed"
exit 0
