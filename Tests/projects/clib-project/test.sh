# A C library project as its authors wrote it: checks feeding a configured
# config.h, a versioned shared and a static library on zlib and threads, a
# program, tests with output expressions and WILL_FAIL, GNUInstallDirs,
# install(EXPORT) with a package configuration file, and include(Kesto).
# Built out of source: tests, install, a consumer that finds the installed
# package, rebuilds after a header and a list file change.  Built in
# source: make package and make package_source, twice.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
HOME=$WORK
export HOME
mkdir src && cp -R "$SRC"/* src/ && rm -r src/test.sh src/consumer || exit 1
V=$PLIMO_BIN/vardo
P=$WORK/prefix

project_configure_dir "$WORK/src" build -DPLIMO_INSTALL_PREFIX="$P"
little=$([ "$(printf '\001\000' | od -An -tu2 | tr -d ' ')" = 1 ] && echo 0 || echo 1)
for line in '#define TINYZ_VERSION "1.3.2"' '#define HAVE_UNISTD_H' \
  '#define HAVE_SYS_STAT_H' '/* #undef HAVE_NO_SUCH_H */' '#define HAVE_STRDUP' \
  '/* #undef HAVE_NO_SUCH_FUNCTION */' '#define SIZEOF_LONG_LONG 8' \
  "#define WORDS_BIGENDIAN $little" '#define PLIMO_USE_PTHREADS_INIT 1'; do
  grep -qxF "$line" config.h || fail "config.h lacks '$line': $(cat config.h)"
done
project_make -j4
[ "$(readlink src/libtinyz.so.1)" = libtinyz.so.1.3.2 ] || fail "soname link"
expect_in src/PlimoFiles/tinyz.dir/link.txt "-pthread"
"$V" -j4 >test.log 2>&1 || fail "vardo: $(cat test.log)"
expect_in test.log "100% tests passed, 0 tests failed out of 4"
"$V" -R '^(usage|packs)$' >test.log 2>&1 || fail "vardo -R: $(cat test.log)"
expect_in test.log "0 tests failed out of 2"

project_make install
for f in include/tinyz/tinyz.h include/tinyz/config.h lib/libtinyz.a \
  lib/libtinyz.so.1.3.2 lib/tinyz/TinyZTargets.plimo lib/tinyz/TinyZConfig.plimo \
  lib/tinyz/TinyZConfigVersion.plimo bin/tzcat; do
  [ -f "$P/$f" ] || fail "not installed: $f"
done
LD_LIBRARY_PATH=$P/lib "$P/bin/tzcat" hello | grep -qx "packed hello into [0-9]* bytes" ||
  fail "installed tzcat"

# The consumer finds the installed package by its version.
project_configure_dir "$SRC/consumer" consumer -DPLIMO_PREFIX_PATH="$P" -DWANTED=1.2
expect_in configure.log "-- TinyZ 1.3.2 in $P/lib/tinyz"
project_make
[ "$(LD_LIBRARY_PATH=$P/lib ./user)" = "1.3.2 1" ] || fail "user"
[ "$(./user-static)" = "1.3.2 1" ] || fail "user-static"
mkdir "$WORK/newer" && cd "$WORK/newer" || exit 1
"$PLIMO_BIN/plimo" -DPLIMO_PREFIX_PATH="$P" -DWANTED=2.0 "$SRC/consumer" >configure.log 2>&1 &&
  fail "version 2.0 accepted"
expect_in configure.log 'with requested version "2.0".'
expect_in configure.log "$P/lib/tinyz/TinyZConfig.plimo, version: 1.3.2"

# A touched private header rebuilds the library objects and relinks the
# program without compiling it; a changed list file configures again.
cd "$WORK/build" || exit 1
touch "$WORK/src/src/util.h"
project_make
expect_in make.log "Building C object src/PlimoFiles/tinyz.dir/util.c.o"
expect_in make.log "Linking C executable tzcat"
expect_not_in make.log "Building C object tools/"
expect_not_in make.log "-- Configuring done"
sed -i 's/set(TINYZ_VERSION_PATCH 2)/set(TINYZ_VERSION_PATCH 4)/' "$WORK/src/PlimoLists.txt"
project_make
expect_in make.log "-- Configuring done"
expect_in make.log "Building C object tools/PlimoFiles/tzcat.dir/tzcat.c.o"
./tools/tzcat --version | grep -q "^tzcat 1.3.4 " || fail "version: $(./tools/tzcat --version)"
[ "$(readlink src/libtinyz.so.1)" = libtinyz.so.1.3.4 ] || fail "new soname link"
project_make
expect_not_in make.log "Building"

# In source: the source archive holds the sources and leaves out what the
# tests, the install and the packages wrote, also the archives of a run
# before.
mkdir "$WORK/insrc" && cp -R "$SRC"/* "$WORK/insrc/" && rm -r "$WORK/insrc/test.sh" &&
  cd "$WORK/insrc" || exit 1
"$PLIMO_BIN/plimo" -DPLIMO_INSTALL_PREFIX="$WORK/prefix2" . >configure.log 2>&1 ||
  fail "in source: $(cat configure.log)"
project_make
project_make test
project_make install
project_make package
[ -f TinyZ-1.3.2-Linux.tar.gz ] || fail "no binary package: $(ls)"
tar -tzf TinyZ-1.3.2-Linux.tar.gz | grep -qx "TinyZ-1.3.2-Linux/lib/libtinyz.so.1.3.2" ||
  fail "binary package: $(tar -tzf TinyZ-1.3.2-Linux.tar.gz)"
project_make package_source
project_make package_source
tar -tzf TinyZ-1.3.2-Source.tar.gz >source.txt || fail "source archive"
for f in PlimoLists.txt config.h.in src/util.h consumer/user.c; do
  grep -qx "TinyZ-1.3.2-Source/$f" source.txt || fail "source archive lacks $f"
done
for f in Testing/ install_manifest.txt PlimoOutput.log PlimoCache.txt PlimoFiles/ \
  TinyZ-1.3.2-Linux.tar.gz TinyZ-1.3.2-Source.tar.gz; do
  grep -q "^TinyZ-1.3.2-Source/$f" source.txt && fail "source archive holds $f"
done
exit 0
