# FindHTMLHelp and PlimoDetermineVSServicePack, which projects include on
# every system: here the first finds nothing, and stops the configure only
# when required, and the second sets nothing; with a stand-in for the
# compiler of Visual Studio the second names its release.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }

project_configure
check "not found" "HTML_HELP_COMPILER-NOTFOUND HTML_HELP_INCLUDE_PATH-NOTFOUND HTML_HELP_LIBRARY-NOTFOUND FALSE FALSE" \
  "$(value HTML_HELP_COMPILER) $(value HTML_HELP_INCLUDE_PATH) $(value HTML_HELP_LIBRARY) $(value HTMLHELP_FOUND) $(value HTMLHelp_FOUND)"
grep -qx -- "-- Could not find HTMLHelp (missing: HTML_HELP_COMPILER HTML_HELP_INCLUDE_PATH HTML_HELP_LIBRARY)" configure.log ||
  fail "not found: $(cat configure.log)"
check "service pack" "before []" "$(value kept) [$(grep "^release=" found.txt)]"

# cl prints its banner on the error output.
printf '#!/bin/sh\necho "Microsoft (R) 32-bit C/C++ Optimizing Compiler Version $VERSION for 80x86" >&2\necho "usage: cl [ option... ] filename..." >&2\n' >"$WORK/cl"
chmod +x "$WORK/cl" || exit 1
while read -r version release; do
  VERSION=$version "$PLIMO_BIN/plimo" -DFAKE_CL="$WORK/cl" . >configure.log 2>&1 ||
    fail "cl $version: $(cat configure.log)"
  check "cl $version" "$release" "$(value fake)"
done <<TABLE
14.00.50727.42 vc80
14.00.50727.762 vc80sp1
15.00.30729.01 vc90sp1
16.00.40219.01 vc100sp1
19.29.30133.0
TABLE

"$PLIMO_BIN/plimo" -DFAKE_CL= -DREQUIRE_HTMLHELP=1 . >configure.log 2>&1 &&
  fail "required configured: $(cat configure.log)"
grep -q "^  Could not find HTMLHelp (missing: " configure.log && ! grep -q 'not reached' configure.log ||
  fail "required: $(cat configure.log)"

# The help of each says what it does here.
while read -r module words; do
  "$PLIMO_BIN/plimo" --help-module $module >help.txt 2>&1 || fail "help $module: $(cat help.txt)"
  tr -s ' \n' '  ' <help.txt | grep -qF "$words" || fail "help $module: $(cat help.txt)"
done <<TABLE
FindHTMLHelp on any other system, such as this one, nothing is searched and nothing is found
PlimoDetermineVSServicePack With any other compiler, as on this system,
TABLE
exit 0
