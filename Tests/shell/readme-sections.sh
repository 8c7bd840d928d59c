# README.md's sections "First-day mistakes", "A package that find_package
# finds" and "Deleting PlimoCache.txt, moving the source folder", and what
# a pull does not notice in "What plimo does not do": the package
# example's files and commands, as written between the "readme-check"
# lines, run here; then each behaviour the README names, with the
# messages it quotes, which must stand in the README as well.
fail() { echo "FAIL: $*"; exit 1; }
top=$(cd "$SRC/../.." && pwd)
. "$SRC/../lib/readme.sh"
# run LOG COMMAND...: runs the command with its output in LOG; its status.
run() { log=$1; shift; "$@" >"$log" 2>&1; }
has() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2': $(cat "$1")"; }
mkdir home && export HOME="$WORK/home" PATH="$PLIMO_BIN:$PATH" || exit 1
unset PLIMO_ROOT DESTDIR PLIMO_PREFIX_PATH VARDO_OUTPUT_ON_FAILURE

# --- The package example, as the README writes it.
mkdir frob app || exit 1
awk '
  /^<!-- readme-check: file .* -->$/ { out = $4; files++; next }
  /^<!-- readme-check: run -->$/ { out = "run.sh"; next }
  /^<!-- readme-check: end -->$/ { out = ""; next }
  out != "" { sub(/^    /, ""); print > out }
  END { if (files != 3) exit 1 }
' "$readme" || fail "the README's package example has not three files"
[ -s run.sh ] || fail "no commands for the package example"
printf 'int frob(int x);\n' >frob/frob.h
printf '#include "frob.h"\nint frob(int x) { return 2 * x; }\n' >frob/frob.c
printf '#include <stdio.h>\n#include "frob.h"\nint main(void) { printf("%%d\\n", frob(21)); return 0; }\n' >app/app.c
run example.log sh run.sh || fail "the package example: $(cat example.log)"
[ "$(tail -n 1 example.log)" = 42 ] || fail "app: $(tail -n 3 example.log)"
has app-build/PlimoCache.txt "Frob_DIR:PATH=$HOME/frob/lib/frob"
said '$HOME/frob/lib/frob/FrobConfig.plimo' 'Frob_DIR'
# The import file names no include folder, which is why the file sets one.
! grep -q INCLUDE_DIR "$HOME"/frob/lib/frob/FrobTargets*.plimo ||
  fail "the import file names an include folder"
# A second find_package in a subfolder, the installed tree moved.
mv "$HOME/frob" "$HOME/moved" && mkdir app2 app2/sub b2 || exit 1
{ cat app/PlimoLists.txt && echo 'add_subdirectory(sub)'; } >app2/PlimoLists.txt
cp app/app.c app2/ && printf 'find_package(Frob REQUIRED)\n' >app2/sub/PlimoLists.txt
(cd b2 && run ../moved.log plimo -D PLIMO_PREFIX_PATH="$HOME/moved" ../app2 &&
  run ../moved.log make && [ "$(./app)" = 42 ]) ||
  fail "a second find_package, the installed tree moved: $(cat moved.log)"
# A version asked for and no version file.
sed 's/find_package(Frob REQUIRED)/find_package(Frob 1.0 REQUIRED)/' app/PlimoLists.txt >app2/PlimoLists.txt
mkdir b3 && cd b3 || exit 1
! run ../version.log plimo -D PLIMO_PREFIX_PATH="$HOME/moved" ../app2 ||
  fail "a version without a version file was accepted"
msg='Could not find a configuration file for package "Frob" that is compatible with requested version "1.0".'
tr -s ' \n' '  ' <../version.log | grep -qF "$msg" || fail "the version: $(cat ../version.log)"
said "$msg"
cd "$WORK" || exit 1

# --- add_test without enable_testing(); then in a subfolder, then at the top.
mkdir -p t/src/sub t/b || exit 1
printf 'plimo_minimum_required(VERSION 2.8)\nproject(T NONE)\nadd_subdirectory(sub)\n' >t/src/PlimoLists.txt
printf 'add_test(net-a %s -E echo a)\nadd_test(disk-b %s -E echo b)\n' \
  '${PLIMO_COMMAND}' '${PLIMO_COMMAND}' >t/src/sub/PlimoLists.txt
cd t/b && run cfg.log plimo ../src || fail "configure: $(cat cfg.log)"
run vardo.log vardo || fail "vardo without a test list failed"
[ "$(sed -n 1,3p vardo.log)" = '*********************************
No test configuration file found!
*********************************' ] || fail "vardo: $(cat vardo.log)"
grep -q '^Usage' vardo.log || fail "vardo printed no usage: $(cat vardo.log)"
run vardo.log vardo -j4 || fail "vardo -j4 without a test list failed"
has vardo.log 'No tests were found!!!'
! run make.log make test || fail "make test without a test list passed"
has make.log "make: *** No rule to make target 'test'.  Stop."
said 'No test configuration file found!' '`vardo -j4` prints `No tests were found!!!`' \
  "make: *** No rule to make target 'test'.  Stop."
sed -i '1s/^/enable_testing()\n/' ../src/sub/PlimoLists.txt
run cfg.log plimo . && run vardo.log vardo || fail "enable_testing in sub: $(cat cfg.log vardo.log)"
has vardo.log 'No test configuration file found!'
sed -i 's/^project(T NONE)$/&\nenable_testing()/' ../src/PlimoLists.txt
run cfg.log plimo . && run vardo.log vardo || fail "enable_testing: $(cat cfg.log vardo.log)"
has vardo.log '100% tests passed, 0 tests failed out of 2'

# --- vardo and options it does not know: every test, one at a time.
# order LOG: the tests ran one after the other, each started when the one
# before had ended.
order() {
  [ "$(grep -E '^ *(Start|[0-9]/)' "$1" | sed 's/^ *//; s/ *\..*//')" = 'Start 1: net-a
1/2 Test #1: net-a
Start 2: disk-b
2/2 Test #2: disk-b' ] || fail "not both, one at a time: $(cat "$1")"
}
for opts in '--parralel 4' '--tests-regexp net' '-R'; do
  run vardo.log vardo $opts || fail "vardo $opts: $(cat vardo.log)"
  order vardo.log
  ! grep -qi -e parralel -e regexp -e unknown vardo.log || fail "vardo $opts said something: $(cat vardo.log)"
done
run vardo.log vardo -R net && has vardo.log '100% tests passed, 0 tests failed out of 1'
run vardo.log vardo -N --tests-regexp net && has vardo.log 'Total Tests: 2'
said '`vardo --parralel 4`' '`vardo --tests-regexp net`' '(`vardo -R`)'
cd "$WORK" || exit 1

# --- A custom command whose output no target uses.
mkdir -p c/src c/b || exit 1
cat >c/src/PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(C NONE)
add_custom_command(OUTPUT ${PLIMO_CURRENT_BINARY_DIR}/made.txt
  COMMAND ${PLIMO_COMMAND} -E touch ${PLIMO_CURRENT_BINARY_DIR}/made.txt)
EOF
cd c/b && run cfg.log plimo ../src && run make.log make || fail "$(cat cfg.log make.log)"
[ ! -e made.txt ] && [ ! -s make.log ] || fail "the custom command ran: $(cat make.log)"
! run make.log make made.txt || fail "make made.txt passed"
has make.log "make: *** No rule to make target 'made.txt'.  Stop."
said "make: *** No rule to make target 'made.txt'.  Stop."
line='add_custom_target(made ALL DEPENDS ${PLIMO_CURRENT_BINARY_DIR}/made.txt)'
said "$line" && echo "$line" >>../src/PlimoLists.txt
run make.log make && [ -e made.txt ] || fail "the target did not make it: $(cat make.log)"
cd "$WORK" || exit 1

# --- A type plimo does not know in -D NAME:TYPE=VALUE.
mkdir -p d/src || exit 1
printf 'plimo_minimum_required(VERSION 2.8)\nproject(D NONE)\noption(WITH_X "x" OFF)\nmessage("WITH_X is ${WITH_X}")\n' >d/src/PlimoLists.txt
for case in 'WITH_X:bool=ON|WITH_X:STRING=ON' 'WITH_X=ON|WITH_X:BOOL=ON'; do
  def=${case%|*} want=${case#*|}
  rm -rf d/b && mkdir d/b && cd d/b || exit 1
  run cfg.log plimo -D "$def" ../src || fail "-D $def: $(cat cfg.log)"
  ! grep -qi warn cfg.log || fail "-D $def warned: $(cat cfg.log)"
  has cfg.log 'WITH_X is ON'
  plimo -N -L . >list.log 2>&1 && has list.log "$want"
  said "-D $def" "$want"
  cd "$WORK" || exit 1
done

# --- project(X CPP) and project(X C++); CXX and the default build .cpp.
mkdir -p p/src || exit 1
printf 'int main() { return 0; }\n' >p/src/hi.cpp
printf 'int lo(void) { return 0; }\n' >p/src/lo.c
for langs in CPP C++ CXX ''; do
  srcs=hi.cpp; [ -n "$langs" ] || srcs='hi.cpp lo.c'
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(X %s)\nadd_executable(hi %s)\n' \
    "$langs" "$srcs" >p/src/PlimoLists.txt
  rm -rf p/b && mkdir p/b && cd p/b || exit 1
  case $langs in
    CPP | C++)
      ! run cfg.log plimo ../src || fail "project(X $langs) configured"
      has cfg.log 'Plimo Error: Could not find plimo module file:'
      has cfg.log "Plimo Error: PLIMO_${langs}_COMPILER not set, after EnableLanguage"
      [ "$(tail -n 1 cfg.log)" = '-- Configuring incomplete, errors occurred!' ] ||
        fail "project(X $langs): $(cat cfg.log)" ;;
    *)
      run cfg.log plimo ../src && run make.log make && [ -x hi ] ||
        fail "project(X $langs): $(cat cfg.log make.log)" ;;
  esac
  cd "$WORK" || exit 1
done
said '`Plimo Error: Could not find plimo module file:`' \
  '`Plimo Error: PLIMO_CPP_COMPILER not set, after EnableLanguage`' \
  '`-- Configuring incomplete, errors occurred!`' \
  '`project(X C++)` fails the same way, naming `PLIMO_C++_COMPILER`'

# --- make -n in a tree never built; after a build it runs.
cp -R "$top/Example" ex && mkdir ex-n && cd ex-n || exit 1
run cfg.log plimo ../ex || fail "the example: $(cat cfg.log)"
! run n.log make -n || fail "make -n in a tree never built passed"
line="make[2]: *** No rule to make target 'libgreet.a', needed by 'greet-test'.  Stop."
has n.log "$line"
said "$line" 'Run `make -n` after a first `make`'
run make.log make && run n.log make -n || fail "make -n after make: $(cat make.log n.log)"
cd "$WORK" || exit 1

# --- make -s and the rule messages: the cache entry or the global
# property takes all but the lines of the dependency scan.
mkdir ex-s && cd ex-s || exit 1
run cfg.log plimo ../ex && run make.log make -s || fail "make -s: $(cat cfg.log make.log)"
for line in 'Scanning dependencies of target greet' 'Linking C static library libgreet.a' \
  '[ 33%] Built target greet' '[ 33%] Building C object PlimoFiles/greet.dir/greet.c.o'; do
  has make.log "$line"
done
! grep -q gcc make.log || fail "make -s printed a command: $(cat make.log)"
said '`Scanning dependencies of target greet`' '`Building C object …`' \
  '`Linking C static library libgreet.a`' '`[ 33%] Built target greet`'
run cfg.log plimo -D PLIMO_RULE_MESSAGES=OFF . && touch ../ex/greet.c &&
  run make.log make -s || fail "RULE_MESSAGES OFF: $(cat cfg.log make.log)"
[ "$(cat make.log)" = 'Scanning dependencies of target greet' ] ||
  fail "make -s without rule messages: $(cat make.log)"
scans='Scanning dependencies of target greet
Scanning dependencies of target greet-test
Scanning dependencies of target hello'
cd "$WORK" && mkdir ex-p ex-pb || exit 1
cp ex/* ex-p/ && echo 'set_property(GLOBAL PROPERTY RULE_MESSAGES OFF)' >>ex-p/PlimoLists.txt
(cd ex-pb && run ../cfg.log plimo ../ex-p && run ../make.log make -s) ||
  fail "the property RULE_MESSAGES: $(cat cfg.log make.log)"
[ "$(cat make.log)" = "$scans" ] || fail "make -s, the property off: $(cat make.log)"
said '`plimo -D PLIMO_RULE_MESSAGES=OFF .`' 'the global property `RULE_MESSAGES` set to `OFF`' \
  'removes all of them but the `Scanning dependencies` lines'

# --- A .pc.in configured without @ONLY, then with it.
mkdir -p pc/src pc/b || exit 1
printf 'prefix=@PLIMO_INSTALL_PREFIX@\nlibdir=${prefix}/lib\n' >pc/src/frob.pc.in
for args in 'frob.pc.in frob.pc|libdir=/lib' 'frob.pc.in frob.pc @ONLY|libdir=${prefix}/lib'; do
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(F NONE)\nconfigure_file(%s)\n' \
    "${args%|*}" >pc/src/PlimoLists.txt
  (cd pc/b && run ../cfg.log plimo ../src) || fail "configure_file(${args%|*}): $(cat pc/cfg.log)"
  [ "$(cat pc/b/frob.pc)" = "prefix=/usr/local
${args#*|}" ] || fail "configure_file(${args%|*}): $(cat pc/b/frob.pc)"
  said "configure_file(${args%|*})"
done
said '`libdir=${prefix}/lib` becomes `libdir=/lib`' '`prefix=@PLIMO_INSTALL_PREFIX@`'

# --- PlimoCache.txt deleted: configured as new, the settings gone.
cp -R "$top/Example" src && mkdir build && cd build || exit 1
run cfg.log plimo -D PLIMO_BUILD_TYPE=Release ../src && run make.log make ||
  fail "the example: $(cat cfg.log make.log)"
rm PlimoCache.txt
run make.log make || fail "make without the cache: $(cat make.log)"
has make.log '-- Looking for unistd.h - found'
grep -q 'Building C object' make.log || fail "nothing compiled again: $(cat make.log)"
has PlimoCache.txt 'PLIMO_BUILD_TYPE:STRING='
rm PlimoCache.txt
! run plimo.log plimo . || fail "plimo . without the cache passed"
has plimo.log "Plimo Error: The source directory \"$WORK/build\" does not appear to contain PlimoLists.txt."
said 'Plimo Error: The source directory "…/build" does not appear to contain PlimoLists.txt.'
run cfg.log plimo -D PLIMO_BUILD_TYPE=Release ../src || fail "again: $(cat cfg.log)"
has PlimoCache.txt 'PLIMO_BUILD_TYPE:STRING=Release'

# --- The source folder moved.
run make.log make || fail "make: $(cat make.log)"
mv ../src ../moved || exit 1
! run make.log make || fail "make after the move passed"
has make.log "Plimo Error: The source directory \"$WORK/src\" does not exist."
grep -qx 'make: \*\*\* \[Makefile:[0-9]*: plimo_check_build_system\] Error 1' make.log ||
  fail "make after the move: $(cat make.log)"
! run plimo.log plimo ../moved || fail "plimo ../moved passed"
msg="Plimo Error: The source \"$WORK/moved/PlimoLists.txt\" does not match the source \"$WORK/src/PlimoLists.txt\" used to generate cache."
tr -s ' \n' '  ' <plimo.log | grep -qF "$msg" || fail "plimo ../moved: $(cat plimo.log)"
said 'Plimo Error: The source directory "…/src" does not exist.' \
  '[Makefile:…: plimo_check_build_system] Error 1' \
  'Plimo Error: The source "…/moved/PlimoLists.txt" does not match the source "…/src/PlimoLists.txt" used to generate cache.'
rm PlimoCache.txt
run cfg.log plimo ../moved && run make.log make || fail "configured from the new place: $(cat cfg.log make.log)"
[ "$(grep -c 'Building C object' make.log)" = 3 ] || fail "not every object compiled again: $(cat make.log)"
[ "$(./hello)" = "Hello, world!" ] || fail "hello after the move"
cd "$WORK" || exit 1

# --- What make after a pull leaves as it was, one change at a time, and
# what configuring again brings up to date.
mkdir -p g/src/inc g/src/src g/b || exit 1
cat >g/src/PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(G C)
option(WITH_X "x" OFF)
set(GREETING hello CACHE STRING "greeting")
file(COPY inc/copied.h DESTINATION ${PLIMO_BINARY_DIR}/include)
configure_file(inc/configured.h ${PLIMO_BINARY_DIR}/include/configured.h COPYONLY)
file(GLOB sources src/*.c)
file(STRINGS VERSION version)
file(READ SOVERSION soversion)
string(STRIP "${soversion}" soversion)
add_library(g SHARED ${sources})
set_target_properties(g PROPERTIES VERSION ${version} SOVERSION ${soversion})
message("WITH_X=${WITH_X} GREETING=${GREETING}")
EOF
echo 1 >g/src/inc/copied.h && echo 1 >g/src/inc/configured.h &&
  echo 'int a(void) { return 1; }' >g/src/src/a.c && echo 1.0 >g/src/VERSION && echo 1 >g/src/SOVERSION || exit 1
cd g/b && run cfg.log plimo ../src && run make.log make || fail "configure: $(cat cfg.log make.log)"
# again WHAT: configures the tree again and builds it.
again() { run cfg.log plimo . && run make.log make || fail "$1: $(cat cfg.log make.log)"; }
echo 2 >../src/inc/copied.h && run make.log make && [ "$(cat include/copied.h)" = 1 ] ||
  fail "file(COPY) was followed: $(cat make.log)"
again "file(COPY)" && [ "$(cat include/copied.h)" = 2 ] || fail "plimo . copied nothing"
echo 3 >../src/inc/configured.h && run make.log make &&
  [ "$(cat include/configured.h include/copied.h)" = '3
2' ] || fail "configure_file COPYONLY was not followed: $(cat make.log)"
echo 'int b(void) { return 2; }' >../src/src/b.c && run make.log make &&
  [ ! -e PlimoFiles/g.dir/src/b.c.o ] || fail "the new source was built"
again "file(GLOB)" && [ -e PlimoFiles/g.dir/src/b.c.o ] || fail "plimo . built no new source"
rm ../src/src/a.c && ! run make.log make || fail "make passed without a source"
grep -q "No rule to make target '$WORK/g/src/src/a.c'" make.log || fail "a removed source: $(cat make.log)"
again "a removed source"
echo 2.0 >../src/VERSION && echo 2 >../src/SOVERSION && run make.log make &&
  [ ! -e libg.so.2.0 ] && [ ! -e libg.so.2 ] || fail "the new version was taken: $(ls)"
again "file(STRINGS) and file(READ)" && [ -e libg.so.2.0 ] && [ -e libg.so.2 ] ||
  fail "plimo . took no new version: $(ls)"
# A pull that changes both defaults and declares an option, then one back.
sed -i 's/"x" OFF/"x" ON)\noption(WITH_Y "y" ON/; s/GREETING hello/GREETING hi/' ../src/PlimoLists.txt
run make.log make && has make.log 'WITH_X=OFF GREETING=hello'
again "new defaults" && has cfg.log 'WITH_X=OFF GREETING=hello'
sed -i '/WITH_Y/d' ../src/PlimoLists.txt && again "an older commit" && has PlimoCache.txt 'WITH_Y:BOOL=ON'
run cfg.log plimo -U WITH_X -U GREETING . && has cfg.log 'WITH_X=ON GREETING=hi'
mkdir ../fresh && cd ../fresh && run cfg.log plimo ../src && has cfg.log 'WITH_X=ON GREETING=hi'
said 'a file that `file(COPY)` copied into the build tree keeps its old text' \
  '(a copy by `configure_file(... COPYONLY)` is followed)' \
  'a new source is not built, and a removed one stops make with `No rule to make target`' \
  'a value read with `file(READ)` or `file(STRINGS)` keeps its old text' \
  '`plimo .` in the build tree configures it again and brings all three up to date' \
  'keeps the value of the first configure when its default changes' \
  'an entry that only a newer commit declares stays in the cache after an older commit is checked out' \
  "\`plimo -U NAME .\` removes an entry so that the project's default is taken again" \
  'a fresh build tree takes every default'
exit 0
