# make install puts the programs into PREFIX/bin, the module directory into
# PREFIX/share/plimo-2.8 and each program's manual page into
# PREFIX/share/man/man1.  The installed plimo finds its module directory
# there, PLIMO_ROOT in the environment comes first, and man finds the
# pages.  The prefix holds a blank.  The installed programs carry no
# debug information and still run; KEEP_DEBUG=1 keeps it.
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C
for tool in groff man readelf; do
  command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
top=$(cd "$SRC/../.." && pwd)
# The programs under test are installed as they are ("all" is not remade),
# by a make of its own.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u KEEP_DEBUG make -s -C "$top" -o all install \
  PREFIX="$WORK/in st" BINDIR="$PLIMO_BIN" >install.log 2>&1 ||
  fail "make install: $(cat install.log)"
mkdir -p other/Modules
: >other/Modules/Plimo.plimo
printf 'message("${PLIMO_ROOT}")\n' >root.plimo

got=$(env -u PLIMO_ROOT "in st"/bin/plimo -P root.plimo 2>&1)
[ "$got" = "$WORK/in st/share/plimo-2.8" ] || fail "installed root: $got"
got=$(PLIMO_ROOT=$WORK/other "in st"/bin/plimo -P root.plimo 2>&1)
[ "$got" = "$WORK/other" ] || fail "PLIMO_ROOT: $got"
[ -f "in st"/share/plimo-2.8/Templates/TestDriver.cxx.in ] || fail "no templates"

for prog in plimo vardo kesto tplimo; do
  [ -x "in st"/bin/$prog ] || fail "$prog is not installed"
  readelf -S "in st"/bin/$prog >sections || fail "readelf $prog"
  grep -q ' \.debug_' sections && fail "$prog keeps debug sections: $(grep debug_ sections)"
  grep -q ' \.symtab ' sections || fail "$prog lost its symbols"
  "in st"/bin/$prog --version >version.txt 2>&1 || fail "installed $prog does not run: $(cat version.txt)"
  page=$(man -M "$WORK/in st/share/man" -w $prog) || fail "man finds no page of $prog"
  [ "$page" = "$WORK/in st/share/man/man1/$prog.1" ] || fail "$prog: page $page"
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "$prog: groff failed"
  [ -z "$warnings" ] || fail "$prog: groff warns: $warnings"
  MANPATH="$WORK/in st/share/man" man -P cat $prog >$prog.txt 2>man.err ||
    fail "man $prog: $(cat man.err)"
  grep -q "^ *$prog - " $prog.txt || fail "$prog: the page does not name it: $(head $prog.txt)"
done

# KEEP_DEBUG=1 installs a program as it was built.
if readelf -S "$PLIMO_BIN/tplimo" | grep -q ' \.debug_info '; then
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$top" -o all install \
    PREFIX="$WORK/keep" BINDIR="$PLIMO_BIN" PROGRAMS="$PLIMO_BIN/tplimo" \
    KEEP_DEBUG=1 >keep.log 2>&1 || fail "make install KEEP_DEBUG=1: $(cat keep.log)"
  cmp keep/bin/tplimo "$PLIMO_BIN/tplimo" || fail "KEEP_DEBUG=1 changed the program"
fi
exit 0
