# An installed plimo finds the module directory under PREFIX/share/plimo-2.8,
# and PLIMO_ROOT in the environment comes first.
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p inst/bin inst/share/plimo-2.8 other/Modules
cp "$PLIMO_BIN/plimo" inst/bin/
cp -R "$SRC/../../Modules" inst/share/plimo-2.8/
: >other/Modules/Plimo.plimo
printf 'message("${PLIMO_ROOT}")\n' >root.plimo

got=$(env -u PLIMO_ROOT inst/bin/plimo -P root.plimo 2>&1)
[ "$got" = "$WORK/inst/share/plimo-2.8" ] || fail "installed root: $got"
got=$(PLIMO_ROOT=$WORK/other inst/bin/plimo -P root.plimo 2>&1)
[ "$got" = "$WORK/other" ] || fail "PLIMO_ROOT: $got"
exit 0
