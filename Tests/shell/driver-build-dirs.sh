# Which source and build trees a path argument selects, the messages when
# they are wrong, and what a configure that stops for want of a generator
# leaves in the build tree.  Only the first lines of a configure's messages
# are compared: what follows depends on the project, not on these paths.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
nogen="Plimo Error: Error: could not create generator Nosuch"
missing() { # dir
  printf 'Plimo Error: The source directory "%s" does not exist.\n%s' "$1" \
    "Specify --help for usage, or press the help button on the Plimo GUI."
}
mkdir src work
: >src/PlimoLists.txt
echo 'message("preload in ${PLIMO_CURRENT_SOURCE_DIR}")' >src/PreLoad.plimo
cd work

# A name that does not exist is the source tree; one ending in a list or
# cache file name (in any case) makes its directory both trees.
for case in "new/dir|$WORK/work/new/dir" \
            "new/dir/PlimoLists.txt|$WORK/work/new/dir" \
            "new/dir/PLIMOCACHE.TXT|$WORK/work/new/dir"; do
  arg=${case%%|*} dir=${case#*|}
  "$plimo" "$arg" >/dev/null 2>err
  [ $? = 1 ] || fail "$arg: not 1"
  check "$arg" "$(missing "$dir")" "$(cat err)"
  [ -e new ] && fail "$arg: created a directory"
done

# The list file named in another letter case builds in the source tree,
# so its preload file is read twice.
"$plimo" ../src/plimolists.TXT >/dev/null 2>err
check "list file" "preload in $WORK/work
preload in $WORK/work" "$(head -2 err)"
rm -rf PlimoCache.txt PlimoFiles

# A build tree with a cache names its source tree, wherever plimo runs.
mkdir ../build
printf 'PLIMO_HOME_DIRECTORY:INTERNAL=%s\nKEEP:STRING=k\n%s\n' "$WORK/src" \
  "PLIMO_GENERATOR:INTERNAL=Nosuch" \
  >../build/PlimoCache.txt
cp ../build/PlimoCache.txt before
out=$("$plimo" -N ../build/PlimoCache.txt 2>&1) || fail "cache file: exit $?"
check "cache file" "preload in $WORK/work" "$out"

# A failed configure adds nothing to the build tree: the cache stays as it
# was, and no check file appears.
"$plimo" -DNEW:STRING=1 ../build >/dev/null 2>err && fail "configure succeeded"
check "configure" "preload in $WORK/work
$nogen" "$(cat err)"
cmp -s before ../build/PlimoCache.txt || fail "cache file changed"
[ -e ../build/PlimoFiles ] && fail "check file written"
[ -e PlimoCache.txt ] && fail "cache written into the working directory"

# -H and -B set the trees directly; a build tree that is a file.
echo x >afile
"$plimo" -H../src -Bafile >/dev/null 2>err && fail "-B file: succeeded"
check "-B file" "preload in $WORK/work" "$(head -1 err)"
"$plimo" -H../nowhere -B. >/dev/null 2>err && fail "-H missing: succeeded"
check "-H missing" "$(missing "$WORK/nowhere")" "$(cat err)"

# A cache file plimo cannot read (root reads everything).
if [ "$(id -u)" != 0 ]; then
  chmod 000 ../build/PlimoCache.txt
  "$plimo" ../build >/dev/null 2>err && fail "unreadable: succeeded"
  chmod 644 ../build/PlimoCache.txt
  check "unreadable" "Plimo Error: There is a PlimoCache.txt file for the current binary tree but plimo does not have permission to read it. Please check the permissions of the directory you are trying to run Plimo on.
Plimo Error: Error executing plimo::LoadCache(). Aborting." "$(cat err)"
fi
exit 0
