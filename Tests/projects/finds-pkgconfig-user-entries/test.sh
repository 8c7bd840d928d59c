# pkg_check_modules and the entries the user and the project set: a found
# result replaces the entry given with -D, on the first configure as on
# the next; a failed check removes only the entries the module wrote.
# On the zlib of zlib1g-dev.
. "$SRC/../../lib/project.sh"
pkg-config --exists zlib || fail "pkg-config does not know zlib"
found() { sed -n "s/^$1 //p" found.txt; }
entry() { grep "^$1:" PlimoCache.txt; }
reconfigure() {
  "$PLIMO_BIN/plimo" "$@" . >configure.log 2>&1 || fail "configure: $(cat configure.log)"
}

project_configure -DZ_LIBRARIES=myz -DFOO_WANT=plimo-no-such \
  -DFOO_LIBRARIES=mine -DFOO_CFLAGS:STRING=-Dmine
for run in first second; do
  check "$run: Z" "1 z" "$(found Z)"
  check "$run: FOO" "[] [mine] [-Dmine] [/project/include]" "$(found FOO)"
  check "$run: entry" "FOO_LIBRARIES:UNINITIALIZED=mine" "$(entry FOO_LIBRARIES)"
  check "$run: entry" "FOO_CFLAGS:STRING=-Dmine" "$(entry FOO_CFLAGS)"
  reconfigure
done

# Found now: the results replace the user's entries and become the module's.
reconfigure -DFOO_WANT=zlib
check "found: FOO" "[1] [z] [] []" "$(found FOO)"
# Not found again: what the module wrote goes, the project's entry stays.
reconfigure -DFOO_WANT=plimo-no-such
check "lost: FOO" "[] [] [] [/project/include]" "$(found FOO)"
check "lost: entries" "FOO_FOUND:INTERNAL=
FOO_INCLUDE_DIRS:INTERNAL=/project/include" "$(grep '^FOO_[A-Z_]*:' PlimoCache.txt | grep -v '^FOO_WANT:')"
# A result the user gives again after a found check is the user's.
reconfigure -DFOO_WANT=zlib
reconfigure -DFOO_WANT=plimo-no-such -DFOO_LIBRARIES=again
check "again: FOO" "[] [again] [] [/project/include]" "$(found FOO)"
exit 0
