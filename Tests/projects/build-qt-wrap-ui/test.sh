# The three rules of qt_wrap_ui run under make with stand-ins for uic and
# moc (Debian's uic has no -impl form): the header, the source made with
# -impl from the header, and the moc source; a changed form runs the uic
# rules again.
. "$SRC/../../lib/project.sh"
cp -R "$SRC" "$WORK/src"
project_configure_dir "$WORK/src" build
project_make
[ "$(./app)" = "Dialog 1" ] || fail "app: $(./app 2>&1)"
for f in dialog.h dialog.cxx moc_dialog.cxx; do
  [ -f "$f" ] || fail "no $f"
done
sed 's/Dialog/Other/' "$SRC/dialog.ui" >"$WORK/src/dialog.ui"
project_make
[ "$(./app)" = "Other 1" ] || fail "app after the form changed: $(./app 2>&1)"
exit 0
