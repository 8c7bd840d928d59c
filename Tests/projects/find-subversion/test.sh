# FindSubversion on a local repository: what a working copy of it says of
# itself, at the revision of its last change and after a later commit
# elsewhere, and a directory that is no working copy.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
value() { sed -n "s/^$1=//p" found.txt; }
svn_q() { svn --non-interactive --config-dir "$WORK/svnconfig" -q "$@"; }
svnadmin create "$WORK/repo" || fail "svnadmin"
url=file://$WORK/repo
svn_q mkdir -m "Make the trunk" "$url/trunk" --username maker
svn_q checkout "$url/trunk" "$WORK/wc"
cd "$WORK/wc" || exit 1
echo one >file.txt
svn_q add file.txt
svn_q commit -m "Add the file" --username writer
svn_q update
# A later change elsewhere leaves the trunk's last change at 2: its log is
# the one of revision 2.
svn_q mkdir -m "Make the branches" "$url/branches" --username other
svn_q update

project_configure_dir "$SRC" build -DWC="$WORK/wc"
check found "TRUE TRUE $(command -v svn)" \
  "$(value Subversion_FOUND) $(value SUBVERSION_FOUND) $(value Subversion_SVN_EXECUTABLE)"
check version "$(svn --version --quiet)" "$(value Subversion_VERSION_SVN)"
check url "$url/trunk $url" "$(value Project_WC_URL) $(value Project_WC_ROOT)"
check revisions "3 2 writer" \
  "$(value Project_WC_REVISION) $(value Project_WC_LAST_CHANGED_REV) $(value Project_WC_LAST_CHANGED_AUTHOR)"
case $(value Project_WC_LAST_CHANGED_DATE) in
  20[0-9][0-9]-[01][0-9]-[0-3][0-9]\ [0-2][0-9]:*) ;;
  *) fail "date: $(value Project_WC_LAST_CHANGED_DATE)" ;;
esac
check info "$(LC_ALL=C svn info "$WORK/wc")" "$(cat info.txt)"
grep -q '^r2 | writer | ' log.txt && grep -qx "Add the file" log.txt ||
  fail "log: $(cat log.txt)"

# Not a working copy: an error that gives svn's words.
mkdir "$WORK/plain"
"$PLIMO_BIN/plimo" -DWC="$WORK/plain" . >plain.log 2>&1 && fail "configured outside a working copy"
grep -q "^  Subversion_WC_INFO: \"svn info $WORK/plain\" failed:" plain.log &&
  grep -q "is not a working copy" plain.log || fail "plain: $(cat plain.log)"
exit 0
