# Project targets named like the targets the build system creates: each is
# replaced, with one warning, and the build system's own target runs.
. "$SRC/../../lib/project.sh"
project_configure
warning() { # position name directory
  printf '%s\n' "Plimo Warning at $1:" \
    "  The target \"$2\" of the source directory" "" "    $3" "" \
    "  has the name of a target that the build system creates.  The build system's" \
    "  target replaces it, so it is not built." "" ""
}
want=$(warning 'PlimoLists.txt:4 (add_custom_target)' test "$SRC"
  warning 'sub/PlimoLists.txt:1 (add_executable)' edit_cache "$SRC/sub")
got=$(sed -n '/^Plimo Warning/,/^-- Generating done/p' configure.log | sed '$d')
[ "$got" = "$want" ] || fail "warnings: $(cat configure.log)"
project_make
[ -e sub/app ] || fail "app not built: $(cat make.log)"
[ -e sub/edit_cache ] && fail "the replaced executable was built"
project_make test
grep -q '^Running tests\.\.\.$' make.log || fail "make test: $(cat make.log)"
grep -q '100% tests passed' make.log || fail "vardo: $(cat make.log)"
grep -q custom-test make.log && fail "the project's test target ran"
exit 0
