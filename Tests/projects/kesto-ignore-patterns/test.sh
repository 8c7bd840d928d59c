# "make package_source" of a project with the ignore patterns of its
# generation: the archive leaves out exactly the files they name, among
# look-alikes that stay.
. "$SRC/../../lib/project.sh"
src=$WORK/src
mkdir -p "$src/.git/objects" "$src/src" "$src/doc" &&
  cp "$SRC/PlimoLists.txt" "$src" || exit 1
# Left out: the repository, the git files, backups, autogen.sh, the top
# folder's pages, then kept: the rest.
for f in .git/HEAD .git/objects/ab .gitignore .gitattributes src/.gitignore \
  src/lib.c.bak src/lib.c~ autogen.sh doc/autogen.sh index.html guide.pdf \
  README src/lib.c src/x.gitignore a.gitattributes.txt notes.bakery \
  doc/manual.html doc/autogen.sh.in gitignore; do
  echo "$f" >"$src/$f" || exit 1
done
project_configure_dir "$src" build
project_make package_source
printf 'globs-../%s\n' PlimoLists.txt README a.gitattributes.txt \
  doc/autogen.sh.in doc/manual.html gitignore notes.bakery src/lib.c \
  src/x.gitignore | LC_ALL=C sort >want
tar -tzf globs-...tar.gz | grep -v '/$' | LC_ALL=C sort | diff want - ||
  fail "source archive"
exit 0
