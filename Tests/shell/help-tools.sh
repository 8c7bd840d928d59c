# The full documentation in every form, read by the real tools: groff and
# man for the manual page, xmllint for XHTML (validated against the
# offline XHTML 1.0 Strict DTD) and DocBook (well-formed).
fail() { echo "$@"; exit 1; }
export LC_ALL=C
for tool in groff man xmllint; do
  command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps"
done

for prog in plimo vardo kesto tplimo; do
  exe=$PLIMO_BIN/$prog
  "$exe" --help-man $prog.1 2>err || fail "$prog --help-man $prog.1: $(cat err)"
  # Without a file the same page goes to the standard output.
  "$exe" --help-man >$prog.out 2>err || fail "$prog --help-man: $(cat err)"
  cmp -s $prog.1 $prog.out || fail "$prog --help-man: not the page of $prog.1"
  warnings=$(groff -man -Tutf8 -ww -z $prog.1 2>&1) || fail "$prog: groff failed"
  [ -z "$warnings" ] || fail "$prog: groff warns: $warnings"
  man -l -P cat $prog.1 >$prog.txt 2>man.err || fail "$prog: man failed: $(cat man.err)"
  for heading in NAME USAGE OPTIONS COPYRIGHT "SEE ALSO" AUTHOR; do
    grep -q "^$heading\$" $prog.txt || fail "$prog: no $heading in the manual page"
  done
  grep -q "^ *$prog - " $prog.txt || fail "$prog: the NAME section does not name it"

  "$exe" --help-html $prog.html 2>/dev/null || fail "$prog --help-html"
  xmllint --noout --nonet --valid $prog.html || fail "$prog: invalid XHTML"
  "$exe" --help-full $prog.docbook 2>/dev/null || fail "$prog --help-full docbook"
  xmllint --noout --nonet $prog.docbook || fail "$prog: ill-formed DocBook"
done

plimo=$PLIMO_BIN/plimo
grep -q '^\.SH COMMANDS$' plimo.1 || fail "plimo.1: no commands"
grep -q '^\.B tplimo(1), kesto(1), vardo(1), plimocommands(1), plimocompat(1), plimomodules(1), plimoprops(1), plimovars(1)$' \
  plimo.1 || fail "plimo.1: no see-also list"
grep -q '^ *add_executable$' plimo.txt || fail "plimo.txt: no add_executable"
# The name line and the headers describe plimo in the same plain words.
grep -qx ' *plimo - Build-system generator\.' plimo.txt ||
  fail "plimo.txt: name line: $(grep -m1 ' plimo - ' plimo.txt)"
for header in "Plimo Properties - Properties supported by Plimo" \
              "Plimo Modules - Modules coming with Plimo"; do
  grep -qx " *$header, Build-system generator\." plimo.txt ||
    fail "plimo.txt: header: $(grep -m1 "$header" plimo.txt)"
done

# The references and single items in the XML forms; names with XML
# characters are escaped.
for req in "--help-commands" "--help-compatcommands" "--help-policies" \
           "--help-properties" "--help-variables" "--help-modules"; do
  "$plimo" $req ref.html 2>/dev/null || fail "$req html"
  xmllint --noout --nonet --valid ref.html || fail "$req: invalid XHTML"
  "$plimo" $req 'r&f<.docbook' 2>/dev/null || fail "$req docbook"
  xmllint --noout --nonet 'r&f<.docbook' || fail "$req: ill-formed DocBook"
done
"$plimo" --help-commands 'a&b.html' 2>/dev/null || fail "a&b.html"
xmllint --noout --nonet --valid 'a&b.html' || fail "a&b.html: invalid XHTML"
"$plimo" --help-command if if.docbook 2>/dev/null || fail "single docbook"
xmllint --noout --nonet if.docbook || fail "single item: ill-formed DocBook"
for req in "--help-command if" "--help-module FindZLIB" "--help-module-list"; do
  "$plimo" $req one.html 2>/dev/null || fail "$req html"
  xmllint --noout --nonet --valid one.html || fail "$req: invalid XHTML"
done

# Every help option that writes a manual page writes a whole one: a title
# line with the file's name (the full help: the program's) and section,
# and a page that groff and man read without a warning and that shows the
# item under a heading ("+" stands for a blank in the table).
while read -r prog page heading shown request; do
  heading=$(echo "$heading" | tr + ' ') shown=$(echo "$shown" | tr + ' ')
  "$PLIMO_BIN/$prog" $request $page 2>err || fail "$prog $request $page: $(cat err)"
  name=${page%.?} section=${page##*.}
  case $(head -n 1 $page) in
    ".TH $name $section \""*) ;;
    *) fail "$prog $request: title line: $(head -n 1 $page)" ;;
  esac
  grep -q '^\.SH *$' $page && fail "$prog $request: a heading without a title"
  warnings=$(groff -man -Tutf8 -ww -z $page 2>&1) || fail "$prog $request: groff failed"
  [ -z "$warnings" ] || fail "$prog $request: groff warns: $warnings"
  man --warnings=w -l -P cat $page >page.txt 2>man.err || fail "$prog $request: man failed"
  [ -s man.err ] && fail "$prog $request: man warns: $(cat man.err)"
  grep -qx "$heading" page.txt || fail "$prog $request: no heading $heading: $(cat page.txt)"
  grep -q "^ *$shown" page.txt || fail "$prog $request: $shown not shown: $(cat page.txt)"
done <<'PAGES'
plimo cmd.1 COMMANDS add_executable --help-command add_executable
plimo old.1 COMPATIBILITY+COMMANDS install_files --help-command install_files
plimo zlib.3 MODULES Defined+in: --help-module FindZLIB
plimo prop.5 PROPERTIES+ON+TARGETS COMPILE_FLAGS --help-property COMPILE_FLAGS
plimo var.7 VARIABLES+THAT+PROVIDE+INFORMATION PLIMO_BINARY_DIR --help-variable PLIMO_BINARY_DIR
plimo policy.1 POLICIES PLP0001 --help-policy PLP0001
plimo cmds.1 COMPATIBILITY+COMMANDS add_executable --help-command-list
plimo mods.1 MODULES FindZLIB --help-module-list
plimo props.1 PROPERTIES+ON+TARGETS COMPILE_FLAGS --help-property-list
plimo vars.1 VARIABLES+FOR+LANGUAGES PLIMO_<LANG>_COMPILER --help-variable-list
plimo plimo.1 MODULES FindZLIB --help-full
plimo refs.1 MODULES FindZLIB --help-modules
vardo vcmd.1 COMMANDS vardo_test --help-command vardo_test
vardo vcmds.1 COMMANDS vardo_test --help-command-list
tplimo tcmd.1 COMMANDS if --help-command if
tplimo tcmds.1 COMMANDS if --help-command-list
kesto kesto.1 GENERATORS DEB --help-full
PAGES
exit 0
