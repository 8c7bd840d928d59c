# FindGettext on the Debian tools: catalogs built by the default build
# from the translations brought up to date with the template, installed
# where the program looks for its text domain, and the sources untouched.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
value() { sed -n "s/^$1=//p" found.txt; }
# A copy of the sources, so that a translation can change.
cp -r "$SRC" "$WORK/src"
project_configure_dir "$WORK/src" build -DPLIMO_INSTALL_PREFIX="$WORK/inst"
check found "TRUE TRUE" "$(value GETTEXT_FOUND)"
check msgmerge "$(command -v msgmerge)" "$(value GETTEXT_MSGMERGE_EXECUTABLE)"
check msgfmt "$(command -v msgfmt)" "$(value GETTEXT_MSGFMT_EXECUTABLE)"
check version "$(msgmerge --version | sed -n '1s/.* //p')" "$(value GETTEXT_VERSION_STRING)"

before=$(cat "$WORK"/src/po/*)
project_make
[ -f de.gmo ] && [ -f fr.gmo ] || fail "catalogs: $(ls)"
check "sources" "$before" "$(cat "$WORK"/src/po/*)"
msgunfmt de.gmo | grep -q Weggefallen && fail "de.gmo keeps the dropped message"
project_make install
check installed "$WORK/inst/share/locale/de/LC_MESSAGES/greeter.mo
$WORK/inst/share/locale/fr/LC_MESSAGES/greeter.mo" \
  "$(find "$WORK/inst/share" -type f | sort)"
greet() { LC_ALL=C.UTF-8 LANGUAGE=$1 "$WORK/inst/bin/greeter" | tr '\n' ' '; }
check de "Hallo Goodbye " "$(greet de)"
check fr "Bonjour Au revoir " "$(greet fr)"

# A changed translation is built and installed again.
sleep 1
sed 's/Bonjour/Salut/' "$WORK/src/po/fr.po" >fr.po && mv fr.po "$WORK/src/po/"
project_make install
check "fr again" "Salut Au revoir " "$(greet fr)"

"$PLIMO_BIN/plimo" -DNO_FILES=ON . >usage.log 2>&1 && fail "configured without translations"
grep -qx "  Usage: GETTEXT_CREATE_TRANSLATIONS(<potfile> \[ALL\] <pofile>...)" usage.log ||
  fail "usage: $(cat usage.log)"
exit 0
