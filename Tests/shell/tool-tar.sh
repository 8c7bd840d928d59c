# plimo -E tar: the action letter's precedence, compression and messages.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v file >/dev/null 2>&1 || { echo "SKIP: no file program"; exit 77; }

mkdir -p d/s && printf 'hi\n' >d/s/f && printf 'top' >g
"$P" -E tar cf plain.tar d g >out 2>err || fail "create: $(cat err)"
[ -s out ] && fail "create without v listed entries"
"$P" -E tar tf plain.tar >out 2>err || fail "list: $(cat err)"
printf 'd/\nd/s/\nd/s/f\ng\n' >want
cmp -s want out || fail "list: $(cat out)"

# Both compressions are chosen on creation and recognised on extraction.
for kind in z:gzip j:bzip2; do
  letter=${kind%%:*} name=${kind#*:}
  "$P" -E tar "c${letter}f" a.$name d >out 2>err || fail "create $name: $(cat err)"
  file a.$name | grep -q "$name compressed" || fail "a.$name is $(file a.$name)"
  mkdir x.$name
  (cd x.$name && "$P" -E tar xf ../a.$name) >out 2>err || fail "extract $name: $(cat err)"
  cmp -s d/s/f x.$name/d/s/f || fail "extracted $name content"
done

# "t" wins over "c" and "x"; "c" over "x"; no action letter does nothing.
"$P" -E tar tcx plain.tar d >out 2>err || fail "tcx"
cmp -s want out || fail "tcx must list"
"$P" -E tar q none.tar x >out 2>err; rc=$?
[ $rc = 0 ] && [ ! -e none.tar ] && [ ! -s out ] && [ ! -s err ] || fail "no action letter"
"$P" -E tar cvf empty.tar >out 2>err || fail "create with no paths: $(cat err)"
[ -f empty.tar ] || fail "no empty archive"

"$P" -E tar xf missing.tar >out 2>err; rc=$?
[ $rc = 1 ] || fail "extract missing: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem extracting tar: missing.tar" ] || fail "extract message: $(cat err)"
"$P" -E tar tf missing.tar >out 2>err; rc=$?
[ $rc = 1 ] || fail "list missing: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem creating tar: missing.tar" ] || fail "list message: $(cat err)"
"$P" -E tar cf nodir/out.tar d >out 2>err; rc=$?
[ $rc = 1 ] || fail "create in a missing directory: exit $rc"
[ "$(tail -n 1 err)" = "Plimo Error: Problem creating tar: nodir/out.tar" ] || fail "create message: $(cat err)"
exit 0
