# Staging of listed directories: pairs, ignore expressions, links, relative
# source directories.
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
mkdir -p other/share/doc
printf 'other\n' >other/share/doc/readme.txt
printf 'extra\n' >other/extra.txt
ln -s ../bin/tool tree/share/tool-link
ln -s /absolute/target tree/share/dangling
mkdir -p realdir tree/links && printf 'r\n' >realdir/r.txt
# Links to folders stay links, a loop and one in a folder of links alone
# included: the staging copy never goes through them.
ln -s ../realdir tree/dirlink
ln -s .. tree/share/up
ln -s ../../realdir tree/links/only

list() { tar -tvzf pkg/demo-1.0.tar.gz | awk '{ print substr($1,1,1), $6, $7, $8 }' | sort; }

# Two pairs into one tree: "." and a subdirectory; the later file wins.
kesto_config cfg.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALLED_DIRECTORIES "$WORK/tree;.;$WORK/other;.;$WORK/other;sub")
CFG
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "pairs: $(cat err)"
list >got
cat >want <<'L'
- demo-1.0/bin/tool  
- demo-1.0/extra.txt  
- demo-1.0/share/doc/readme.txt  
- demo-1.0/sub/extra.txt  
- demo-1.0/sub/share/doc/readme.txt  
l demo-1.0/dirlink -> ../realdir
l demo-1.0/links/only -> ../../realdir
l demo-1.0/share/dangling -> /absolute/target
l demo-1.0/share/tool-link -> ../bin/tool
l demo-1.0/share/up -> ..
L
diff want got || fail "pairs listing"
tar -xzOf pkg/demo-1.0.tar.gz demo-1.0/share/doc/readme.txt | grep -qx other || fail "later file did not win"

# An odd number of items fails before anything is copied.
kesto_config odd.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALLED_DIRECTORIES "$WORK/tree;.;$WORK/other")
CFG
kesto_run --config odd.plimo -G TGZ
[ "$rc" = 1 ] || fail "odd: exit $rc"
head -n 1 err | grep -qx "Kesto Error: KESTO_INSTALLED_DIRECTORIES should contain pairs of <directory> and <subdirectory>. The <subdirectory> can be '.' to be installed in the toplevel directory of installation." ||
  fail "odd message: $(cat err)"

# Ignore expressions match anywhere in the full path, each one logged.
kesto_tree ig
printf 'a\n' >ig/a.txt
kesto_config ign.plimo "$WORK/ig" <<CFG
set(KESTO_IGNORE_FILES "readme;\\\\.txt\$;[")
CFG
kesto_run -V --config ign.plimo -G TGZ
[ "$rc" = 0 ] || fail "ignore: $(cat err)"
[ "$(grep -c "^Kesto Verbose: Ignore file: $WORK/ig/share/doc/readme.txt\$" out)" = 2 ] ||
  fail "a file matched twice is logged twice: $(cat out)"
grep -qxF 'Kesto Verbose: Create ignore files regex for: \.txt$' out || fail "regex lines: $(cat out)"
list | grep -q 'readme\|a\.txt' && fail "ignored files staged"
list | grep -q 'demo-1.0/bin/tool' || fail "kept file missing"

# A relative source directory is taken from the current directory.
kesto_config rel.plimo tree </dev/null
kesto_run --config rel.plimo -G TGZ
[ "$rc" = 0 ] || fail "relative: $(cat err)"
list | grep -q ' demo-1.0/bin/tool ' || fail "relative source: $(list)"

# A source holding only links: the link directory is made first, and no
# link lands outside the staging tree.
mkdir links && ln -s elsewhere links/only
kesto_config links.plimo "$WORK/links" <<CFG
set(KESTO_INSTALLED_DIRECTORIES "$WORK/links;sub")
CFG
kesto_run --config links.plimo -G TGZ
[ "$rc" = 0 ] || fail "links only: $(cat err)"
[ -L only ] && fail "a link was made in the current directory"
list | grep -qx 'l demo-1.0/sub/only -> elsewhere' || fail "links only listing: $(list)"

# A link in a subdirectory that received no file gets its folder.
mkdir -p deep/a && printf 'x\n' >deep/top.txt && ln -s x deep/a/l
kesto_config deep.plimo "$WORK/deep" </dev/null
kesto_run --config deep.plimo -G TGZ
[ "$rc" = 0 ] || fail "link in an empty subdirectory: $(cat err)"
list | grep -qx 'l demo-1.0/a/l -> x' || fail "link in an empty subdirectory: $(list)"
[ "$(pwd)" = "$WORK" ] || fail "directory changed"

# A missing or empty source directory.
mkdir empty
for d in "$WORK/missing" "$WORK/empty"; do
  kesto_config m.plimo "$d" </dev/null
  kesto_run --config m.plimo -G TGZ
  [ "$rc" = 1 ] && head -n 1 err | grep -qx 'Kesto Error: Cannot find any files in the installed directory' ||
    fail "source $d: $(cat err)"
done

# A folder that cannot be listed fails the package instead of leaving its
# files out; root lists every folder, so nobody packages.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1; then
  kesto_tree shut && mkdir shut/closed && printf 'x\n' >shut/closed/f &&
    chmod 0 shut/closed && chmod 777 "$WORK" || fail "making the closed tree"
  echo "set(KESTO_PACKAGE_DIRECTORY \"$WORK/shut-pkg\")" | kesto_config shut.plimo "$WORK/shut"
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$K" --config shut.plimo -G TGZ >out 2>err
  rc=$?
  [ "$rc" = 1 ] && grep -qxF "Kesto Error: Cannot list the folder $WORK/shut/closed: Permission denied" err ||
    fail "closed folder: exit $rc: $(cat err)"
  [ -z "$(find shut-pkg -name "demo-1.0.tar.gz*")" ] || fail "closed folder: a package was made"
  chmod 755 shut/closed
fi
exit 0
