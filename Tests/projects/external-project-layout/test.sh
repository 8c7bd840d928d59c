# Where the external projects go: the default layout, EP_PREFIX (shared
# with a subdirectory) and EP_BASE, each option winning over them; a folder
# as URL, copied or used in place, also under another name; a pinned svn
# revision.
. "$SRC/../../lib/project.sh"
export HOME=$WORK/home
mkdir "$HOME" archives repos
tar czf archives/pkg.tar.gz -C "$SRC" pkg || fail "tar"
svnadmin create repos/svn && mkdir notes && echo first >notes/notes.txt &&
  svn --non-interactive -q import -m "First" notes "file://$WORK/repos/svn/trunk" &&
  svn --non-interactive -q checkout "file://$WORK/repos/svn/trunk" wc &&
  echo second >wc/notes.txt && svn --non-interactive -q commit -m "Second" wc ||
  fail "svn"

tree() { (cd "$SRC" && find . -exec ls -ld --time-style=+%s {} + | sort); }
mkdir -p real/zed && echo zed >real/zed/pkg.txt && ln -s real alias || fail "alias"
tree >tree.before
project_configure -DARCHIVE="$WORK/archives/pkg.tar.gz" -DREPOS="$WORK/repos/svn" -DREV=1 \
  -DALIAS="$WORK/alias"
# Each line: source, binary, install, tmp, stamp and download folder.
check dirs "googletest: B/prefixed/third_party/src/googletest B/prefixed/third_party/src/googletest-build B/prefixed/third_party B/prefixed/third_party/tmp B/prefixed/third_party/src/googletest-stamp B/prefixed/third_party/src
own: B/prefixed/own-prefix/src/own B/prefixed/own-prefix/src/own-build B/prefixed/own-prefix B/prefixed/own-tmp B/prefixed/own-stamp B/prefixed/own-download
inner: B/prefixed/third_party/src/inner B/prefixed/third_party/src/inner-build B/prefixed/third_party B/prefixed/third_party/tmp B/prefixed/third_party/src/inner-stamp B/prefixed/third_party/src
based: B/based/base/Source/based B/based/base/Build/based B/based/base/Install/based B/based/base/tmp/based B/based/base/Stamp/based B/based/base/Download/based
placed: B/based/placed-src B/based/placed-build B/based/placed-install B/based/base/tmp/placed B/based/base/Stamp/placed B/based/base/Download/placed
rev: B/rev-prefix/src/rev B/rev-prefix/src/rev-build B/rev-prefix B/rev-prefix/tmp B/rev-prefix/src/rev-stamp B/rev-prefix/src
here: S B/here-prefix/src/here-build B/here-prefix B/here-prefix/tmp B/here-prefix/src/here-stamp B/here-prefix/src" "$(cat dirs.txt)"

project_make -j3
grep -i jobserver make.raw && fail "the jobs of make are not shared"
B=$WORK/build
for f in prefixed/third_party/src/googletest/pkg.txt prefixed/third_party/googletest.txt \
  prefixed/third_party/src/googletest-stamp/googletest-done \
  prefixed/own-download/pkg.tar.gz prefixed/own-prefix/own.txt prefixed/own-stamp/own-done \
  prefixed/third_party/src/inner/pkg.txt prefixed/third_party/inner.txt \
  based/base/Source/based/pkg.txt based/base/Install/based/based.txt \
  based/base/Stamp/based/based-done based/placed-src/pkg.txt \
  based/placed-install/placed.txt here-prefix/here.txt; do
  [ -f "$B/$f" ] || fail "no $f: $(find "$B" -name '*.txt' | sort)"
done
# The archive was extracted in TMP_DIR, which keeps nothing of it.
[ -d prefixed/own-tmp ] && [ -z "$(ls prefixed/own-tmp)" ] || fail "own-tmp: $(ls -R prefixed/own-tmp)"
check "svn revision" first "$(cat rev-prefix/notes.txt)"
check "the aliased folder in place" "zed zed" "$(cat "$WORK/real/zed/pkg.txt" aliased-prefix/aliased.txt | tr '\n' ' ' | sed 's/ $//')"
check "the source tree in place" "$(cat ../tree.before)" "$(tree)"
project_make
check "second make" "" "$(grep -v 'Built target' make.log)"

# Another revision, written as svn's option, fetches the sources again.
"$PLIMO_BIN/plimo" -DREV=-r2 . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
project_make
check "new revision" "rev build rev configure rev download rev install rev patch rev update" \
  "$(sed -n "s/.*Performing \([a-z]*\) step for '\([a-z]*\)'.*/\2 \1/p" make.log | sort | tr '\n' ' ' | sed 's/ $//')"
check "svn revision 2" second "$(cat rev-prefix/notes.txt)"
exit 0
