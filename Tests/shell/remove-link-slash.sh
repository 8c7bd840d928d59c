# A link named with a trailing "/", "//" or "/." is still the link: plimo
# -E remove_directory, file(REMOVE_RECURSE) and file(REMOVE) remove the
# link alone and leave what it leads to, as they do for the plain name; a
# directory named so goes whole.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
prepare() {
  rm -rf target lnk dir
  mkdir -p target/sub dir/sub && touch target/f target/sub/g dir/f dir/sub/g &&
    ln -s target lnk || fail "making the tree"
}
# check WHAT: the link is gone, its target whole, the directory gone.
check() {
  [ -e lnk ] || [ -L lnk ] && fail "$1: the link stayed"
  [ -f target/f ] && [ -f target/sub/g ] || fail "$1: the target lost files"
  [ -e dir ] && fail "$1: the directory stayed"
  return 0
}
for form in / // /. /./; do
  prepare
  "$P" -E remove_directory "lnk$form" >out 2>err || fail "remove_directory lnk$form: $(cat err)"
  "$P" -E remove_directory "dir$form" >out 2>err || fail "remove_directory dir$form: $(cat err)"
  check "remove_directory $form"

  prepare
  printf 'file(REMOVE_RECURSE "${PLIMO_CURRENT_SOURCE_DIR}/lnk%s" dir%s)\n' "$form" "$form" >rm.plimo
  "$P" -P rm.plimo >out 2>err || fail "REMOVE_RECURSE $form: $(cat err)"
  check "REMOVE_RECURSE $form"

  prepare
  printf 'file(REMOVE "lnk%s")\n' "$form" >rm.plimo
  "$P" -P rm.plimo >out 2>err || fail "REMOVE $form: $(cat err)"
  [ -e lnk ] || [ -L lnk ] && fail "REMOVE $form: the link stayed"
  [ -f target/f ] || fail "REMOVE $form: the target lost files"
done

# A dangling link goes as well, as it does named plainly.
rm -rf lnk && ln -s gone lnk && echo 'file(REMOVE_RECURSE lnk/)' >rm.plimo &&
  "$P" -P rm.plimo >out 2>err || fail "a dangling link: $(cat err)"
[ -L lnk ] && fail "a dangling link named lnk/ stayed"
exit 0
