# The search modules of programs (LaTeX and its converters, wget, cvs, the
# Unix commands) and of CxxTest on the real packages, then with the
# packages hidden under an empty root; CXXTEST_ADD_TEST writes, builds and
# adds a runner that vardo runs.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }
# where VAR PROGRAM...: the first program on the path, else VAR-NOTFOUND.
where() {
  var=$1
  shift
  for p in "$@"; do
    command -v "$p" && return
  done
  echo "$var-NOTFOUND"
}

project_configure
check "found lines" "LATEX CxxTest Wget CVS UnixCommands" "$(found_names)"
while read -r var programs; do
  # shellcheck disable=SC2086
  check "$var" "$(where $var $programs)" "$(value $var)"
  grep -q "^$var:FILEPATH=" PlimoCache.txt || fail "$var is no cache entry"
done <<'PROGRAMS'
LATEX_COMPILER latex
PDFLATEX_COMPILER pdflatex
BIBTEX_COMPILER bibtex
MAKEINDEX_COMPILER makeindex
DVIPS_CONVERTER dvips
DVIPDF_CONVERTER dvipdfm dvipdft dvipdf
PS2PDF_CONVERTER ps2pdf14 ps2pdf
LATEX2HTML_CONVERTER latex2html
CXXTEST_PYTHON_TESTGEN_EXECUTABLE cxxtestgen cxxtestgen.py
CXXTEST_PERL_TESTGEN_EXECUTABLE cxxtestgen.pl
WGET_EXECUTABLE wget
CVS_EXECUTABLE cvs
BASH bash
CP cp
GZIP gzip
MV mv
RM rm
TAR tar gtar
PROGRAMS
check "found" "TRUE TRUE TRUE TRUE TRUE TRUE TRUE TRUE yes" \
  "$(value LATEX_FOUND) $(value CXXTEST_FOUND) $(value CxxTest_FOUND) $(value WGET_FOUND) $(value Wget_FOUND) $(value CVS_FOUND) $(value UNIXCOMMANDS_FOUND) $(value UnixCommands_FOUND) $(value pdf)"
check "cxxtest" "/usr/include /usr/include $(command -v cxxtestgen)" \
  "$(value CXXTEST_INCLUDE_DIR) $(value CXXTEST_INCLUDE_DIRS) $(value CXXTEST_TESTGEN_EXECUTABLE)"

# The runner is generated from the header, built and run.
project_make
grep -q "Generating the CxxTest runner arith_runner.cpp" make.log || fail "no runner: $(cat make.log)"
check "runner" "Running cxxtest tests (3 tests)...OK!" "$(./arith_test)"
"$PLIMO_BIN/vardo" >vardo.log 2>&1 || fail "vardo: $(cat vardo.log)"
grep -q "100% tests passed, 0 tests failed out of 1" vardo.log || fail "vardo: $(cat vardo.log)"
# A failing case fails the test.
"$PLIMO_BIN/plimo" -DBROKEN=3 . >again.log 2>&1 || fail "again: $(cat again.log)"
project_make
"$PLIMO_BIN/vardo" >vardo.log 2>&1 && fail "a failing suite passed: $(cat vardo.log)"
grep -q "0% tests passed, 1 tests failed out of 1" vardo.log || fail "vardo: $(cat vardo.log)"

# An entry the user sets is kept.
printf '#!/bin/sh\n' >"$WORK/mycvs" && chmod +x "$WORK/mycvs"
project_configure_dir "$SRC" user -DCVS_EXECUTABLE="$WORK/mycvs" -DLATEX_COMPILER="$WORK/mycvs"
check "user entries" "$WORK/mycvs $WORK/mycvs" "$(value CVS_EXECUTABLE) $(value LATEX_COMPILER)"

# Hidden: every result NOTFOUND, both spellings FALSE, no error, and the
# test of the programs still works.
mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
check "absent found lines" "" "$(found_names)"
for var in LATEX_COMPILER PDFLATEX_COMPILER BIBTEX_COMPILER MAKEINDEX_COMPILER \
    DVIPS_CONVERTER DVIPDF_CONVERTER PS2PDF_CONVERTER LATEX2HTML_CONVERTER \
    CXXTEST_INCLUDE_DIR CXXTEST_PYTHON_TESTGEN_EXECUTABLE \
    CXXTEST_PERL_TESTGEN_EXECUTABLE CXXTEST_TESTGEN_EXECUTABLE WGET_EXECUTABLE \
    CVS_EXECUTABLE BASH CP GZIP MV RM TAR; do
  check "absent $var" "$var-NOTFOUND" "$(value $var)"
done
check "absent found" "FALSE FALSE FALSE FALSE FALSE FALSE FALSE FALSE no" \
  "$(value LATEX_FOUND) $(value CXXTEST_FOUND) $(value CxxTest_FOUND) $(value WGET_FOUND) $(value Wget_FOUND) $(value CVS_FOUND) $(value UNIXCOMMANDS_FOUND) $(value UnixCommands_FOUND) $(value pdf)"
check "absent messages" "-- Could not find LATEX (missing: LATEX_COMPILER)
-- Could not find CxxTest (missing: CXXTEST_INCLUDE_DIR CXXTEST_TESTGEN_EXECUTABLE)
-- Could not find Wget (missing: WGET_EXECUTABLE)
-- Could not find CVS (missing: CVS_EXECUTABLE)
-- Could not find UnixCommands (missing: BASH CP GZIP MV RM TAR)" "$(grep '^-- Could not' configure.log)"

# REQUIRED and hidden stops.
mkdir "$WORK/required" && cd "$WORK/required" || exit 1
"$PLIMO_BIN/plimo" -DCASE=absent -DEMPTY_ROOT="$WORK/empty" -DREQUIRED=CxxTest "$SRC" >configure.log 2>&1 &&
  fail "REQUIRED and absent configured: $(cat configure.log)"
grep -q "^  Could not find CxxTest (missing: CXXTEST_INCLUDE_DIR$" configure.log ||
  fail "required: $(cat configure.log)"
exit 0
