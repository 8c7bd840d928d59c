# The command of README.md's "Using plimo", as written between its
# "example: begin" and "example: end" lines, run in a folder that stands for
# the top of the repository: a copy of Example/, bin/ the programs under
# test and a make that only stands for building them.  Then the results the
# README names, and what it says of path arguments and settings.
fail() { echo "FAIL: $*"; exit 1; }
top=$(cd "$SRC/../.." && pwd)
block=$(sed -n '/^<!-- example: begin/,/^<!-- example: end/{/^<!--/d; s/^    //; p; }' "$top/README.md")
[ -n "$block" ] || fail "no example in README.md"
cp -R "$top/Example" Example && ln -s "$PLIMO_BIN" bin || exit 1
printf 'all:\n\t@echo the programs are built\n' >Makefile
unset PLIMO_ROOT DESTDIR
sh -c "$block" >example.log 2>&1 || fail "the README's example: $(cat example.log)"

cd example-build || exit 1
[ "$(./hello)" = "Hello, world!" ] || fail "hello: $(./hello)"
[ "$(./hello --version)" = "hello 1.0, built where unistd.h exists" ] ||
  fail "the configured header: $(./hello --version)"
grep -qx '100% tests passed, 0 tests failed out of 2' ../example.log ||
  fail "vardo: $(cat ../example.log)"
files="bin/hello include/greet.h lib/libgreet.a"
for f in $files; do
  [ -f stage/usr/local/$f ] || fail "not installed: $f"
done
[ "$(stage/usr/local/bin/hello Ada)" = "Hello, Ada!" ] || fail "installed hello"
pkg=Greet-1.0-$(uname -s)
[ -f $pkg.tar.gz ] || fail "no package: $(ls)"
tar -tzf $pkg.tar.gz | grep -v '/$' | sort >listing
printf "$pkg/%s\n" $files | diff - listing || fail "package listing"

# The test log, make test's ARGS, and the rule messages without colour,
# which the README names.
grep -q 'Hello' Testing/Temporary/LastTest.log || fail "LastTest.log: $(ls Testing/Temporary)"
make test ARGS='-j8 -R none' >test.log 2>&1 || fail "make test ARGS: $(cat test.log)"
grep -q 'No tests were found' test.log || fail "ARGS did not reach vardo: $(cat test.log)"
# On a terminal the messages are coloured unless COLOR=OFF.
for color in ON OFF; do
  touch ../Example/hello.c
  TERM=xterm script -qec "make COLOR=$color" /dev/null </dev/null >color.log 2>&1 ||
    fail "make COLOR=$color: $(cat color.log)"
  grep -q 'Building C object' color.log || fail "COLOR=$color: no rule message: $(cat color.log)"
  esc=$(grep -c "$(printf '\033')" color.log)
  case $color:$esc in
    ON:0) fail "COLOR=ON printed no colour" ;;
    OFF:0) ;;
    OFF:*) fail "COLOR=OFF printed colour" ;;
  esac
done

# A setting with -D stays in the cache; the build tree named from
# elsewhere is configured again in place.
cd .. && mkdir elsewhere && cd elsewhere || exit 1
bin=$WORK/bin
"$bin/plimo" -D PLIMO_BUILD_TYPE=Release ../example-build >"$WORK/log" 2>&1 ||
  fail "again: $(cat "$WORK/log")"
[ -z "$(ls)" ] || fail "configuring a build tree wrote here: $(ls)"
grep -qx 'PLIMO_BUILD_TYPE:STRING=Release' ../example-build/PlimoCache.txt ||
  fail "-D: $(grep BUILD_TYPE ../example-build/PlimoCache.txt)"
# A PlimoLists.txt file configures in its own folder.
"$bin/plimo" ../Example/PlimoLists.txt >"$WORK/log" 2>&1 || fail "file: $(cat "$WORK/log")"
[ -f ../Example/PlimoCache.txt ] && [ -f ../Example/Makefile ] ||
  fail "a PlimoLists.txt file did not configure its folder: $(ls ../Example)"
[ -z "$(ls)" ] || fail "a PlimoLists.txt file configured here: $(ls)"
exit 0
