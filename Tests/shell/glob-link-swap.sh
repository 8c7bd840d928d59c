# GLOB_RECURSE enters a link to a directory below the last component only
# when told to (FOLLOW_SYMLINKS, or policy PLP0009 not NEW); a link that a
# component before the last one matches is entered either way.  A folder
# swapped for a link while the search runs is not entered through the link,
# and is no error.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
mkdir -p tree/a/sub/d tree/b outside/d && touch tree/top.c tree/a/sub/in.c tree/a/sub/d/deep.c \
  outside/out.c outside/d/out.c && ln -s ../../outside tree/b/lnk || fail "making the tree"

# Found by each pattern, sorted, with and without FOLLOW_SYMLINKS.
cat >static.plimo <<'EOF2'
plimo_policy(SET PLP0009 NEW)
foreach(pattern tree/*.c tree/*/*.c tree/*/*/*.c tree/b/lnk/*.c)
  foreach(follow "" FOLLOW_SYMLINKS)
    file(GLOB_RECURSE l ${follow} RELATIVE "${PLIMO_CURRENT_SOURCE_DIR}/tree" ${pattern})
    list(SORT l)
    message("${pattern} ${follow}: ${l}")
  endforeach()
endforeach()
EOF2
"$P" -P static.plimo >out 2>err || fail "static: $(cat err)"
cat >want <<'EOF2'
tree/*.c : a/sub/d/deep.c;a/sub/in.c;top.c
tree/*.c FOLLOW_SYMLINKS: a/sub/d/deep.c;a/sub/in.c;b/lnk/d/out.c;b/lnk/out.c;top.c
tree/*/*.c : a/sub/d/deep.c;a/sub/in.c
tree/*/*.c FOLLOW_SYMLINKS: a/sub/d/deep.c;a/sub/in.c;b/lnk/d/out.c;b/lnk/out.c
tree/*/*/*.c : a/sub/d/deep.c;a/sub/in.c;b/lnk/d/out.c;b/lnk/out.c
tree/*/*/*.c FOLLOW_SYMLINKS: a/sub/d/deep.c;a/sub/in.c;b/lnk/d/out.c;b/lnk/out.c
tree/b/lnk/*.c : b/lnk/d/out.c;b/lnk/out.c
tree/b/lnk/*.c FOLLOW_SYMLINKS: b/lnk/d/out.c;b/lnk/out.c
EOF2
diff want err || fail "static results"

# tree/a/sub becomes a link to outside and a folder again, over and over,
# while the patterns are searched; each meets it below the last component,
# and no search may list a file of outside.  The names beside it keep the
# search in tree/a a while between listing it and entering tree/a/sub.
rm tree/b/lnk
(cd tree/a && seq -f 'f%g.h' 2000 | xargs touch) || fail "filling tree/a"
cat >swap.py <<'EOF2'
import os, sys
n = 0
while True:
    os.rename("tree/a/sub", "tree/a/sub.away")
    os.symlink("../../outside", "tree/a/sub")
    for i in range(n % 200):
        pass
    os.unlink("tree/a/sub")
    os.rename("tree/a/sub.away", "tree/a/sub")
    n += 7
EOF2
cat >swap.plimo <<'EOF2'
plimo_policy(SET PLP0009 NEW)
foreach(i RANGE 150)
  foreach(pattern tree/*.c tree/*/*.c tree/a/*.c)
    file(GLOB_RECURSE l ${pattern})
    if(l MATCHES "/out[.]c")
      message(FATAL_ERROR "${pattern} listed outside: ${l}")
    endif()
  endforeach()
endforeach()
EOF2
python3 swap.py & swapper=$!
trap 'kill $swapper 2>/dev/null' EXIT
"$P" -P swap.plimo >out 2>err; rc=$?
kill $swapper && wait $swapper 2>/dev/null
trap - EXIT
[ $rc = 0 ] || fail "while swapping: $(cut -c1-400 err)"
exit 0
