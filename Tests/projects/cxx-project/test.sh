# A C++ project as its authors wrote it: a generator program whose custom
# command makes a source and a header that two other directories use,
# option() and plimo_dependent_option, Boost filesystem, libxml2 through
# pkg_check_modules, include(Vardo) and tests with labels.  Runs the tests
# through vardo and the dashboard target, rebuilds after a changed input,
# turns the options off and on, and asks for a libxml2 that is too new.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
V=$PLIMO_BIN/vardo
# A copy, whose inputs the test touches.
mkdir src && cp -R "$SRC"/* src/ && rm src/test.sh || exit 1
SRC=$WORK/src
project_configure
expect_in configure.log "-- Found Boost: "
expect_in configure.log "-- Found XML: libxml-2.0 "
expect_in PlimoCache.txt "ATLAS_XML_VALIDATE:BOOL=ON"
project_make -j4
[ "$(grep -c 'Generating the city table' make.log)" = 1 ] || fail "generated: $(cat make.log)"
[ "$(./app/atlas | tr '\n' ' ')" = "Oslo Bergen Tromso " ] || fail "atlas: $(./app/atlas)"
[ "$(./app/atlas --xml)" = "xml yes, validating" ] || fail "xml: $(./app/atlas --xml)"

# The tests, chosen by label and by name.
count() { # expected-count vardo-options...
  _n=$1
  shift
  "$V" "$@" >test.log 2>&1 || fail "vardo $*: $(cat test.log)"
  expect_in test.log "100% tests passed, 0 tests failed out of $_n"
}
count 5 -j4
count 2 -L quick
count 3 -LE fs
count 2 -R '^(list|xml)$'
"$V" --print-labels >labels.log 2>&1 || fail "labels"
[ "$(sed -n 's/^  //p' labels.log | tr '\n' ' ')" = "app fs quick unit " ] ||
  fail "labels: $(cat labels.log)"
project_make ExperimentalTest
tag=$(sed -n 1p Testing/TAG)
[ -n "$tag" ] && [ "$(sed -n 2p Testing/TAG)" = Experimental ] || fail "TAG: $(cat Testing/TAG)"
for t in cities list xml exists missing; do
  expect_in "Testing/$tag/Test.xml" "<Name>$t</Name>"
done

# A changed input of the generator rebuilds what uses the table, not the
# generator itself.
touch "$WORK/src/gen/cities.txt"
project_make
for o in core/PlimoFiles/atlascore.dir/__/gen/table.cxx.o \
  core/PlimoFiles/atlascore.dir/atlas.cxx.o app/PlimoFiles/atlas.dir/main.cxx.o; do
  expect_in make.log "Building CXX object $o"
done
expect_in make.log "Generating the city table"
expect_not_in make.log "mktable.cxx.o"

# Without XML the dependent option hides and reads OFF; it comes back with
# the value it had.
lang_configure -DATLAS_WITH_XML=OFF
expect_in PlimoCache.txt "ATLAS_XML_VALIDATE:INTERNAL=ON"
project_make
[ "$(./app/atlas --xml)" = "xml no" ] || fail "no xml: $(./app/atlas --xml)"
lang_configure -DATLAS_WITH_XML=ON
expect_in PlimoCache.txt "ATLAS_XML_VALIDATE:BOOL=ON"
project_make
[ "$(./app/atlas --xml)" = "xml yes, validating" ] || fail "xml again: $(./app/atlas --xml)"

# A libxml2 newer than the installed one: the message names both.
installed=$(pkg-config --modversion libxml-2.0) || fail "pkg-config libxml-2.0"
lang_try_configure -DATLAS_XML_MIN=99
[ $configure_status = 1 ] || fail "configured with libxml2 99: $(cat configure.log)"
expect_in configure.log "Could not find XML (pkg-config modules not found: libxml-2.0>=99,"
expect_in configure.log "  installed: libxml-2.0 $installed)"
exit 0
