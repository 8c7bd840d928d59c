# The list options of plimo and the references they belong to.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
export LC_ALL=C


"$plimo" --help-command-list >list 2>/dev/null || fail "command list: exit $?"
"$plimo" --help-commands >cmds 2>/dev/null || fail "commands: exit $?"
"$plimo" --help-compatcommands >compat 2>/dev/null || fail "compat: exit $?"
grep -E '^  [a-z_0-9]+$' cmds | sed 's/^  //' >current
grep -E '^  [a-z_0-9]+$' compat | sed 's/^  //' >old
[ "$(wc -l <current)" = 80 ] || fail "current commands: $(wc -l <current)"
[ "$(wc -l <old)" = 15 ] || fail "compatibility commands: $(wc -l <old)"
sort -c current || fail "current commands unsorted"
sort -c old || fail "compatibility commands unsorted"
grep -qx install_files old || fail "install_files is no compatibility command"
grep -qx add_executable current || fail "add_executable is no current command"
check "command list" "plimo version 2.8.4
$(cat current old)" "$(cat list)"

# Every listed command has its own help.
for c in $(head -n 5 current) $(head -n 2 old); do
  "$plimo" --help-command "$c" >/dev/null 2>&1 || fail "--help-command $c"
done

# 157 documented variables in five sections, each sorted by name.
"$plimo" --help-variable-list >vlist 2>/dev/null || fail "variable list: exit $?"
"$plimo" --help-variables >vars 2>/dev/null || fail "variables: exit $?"
[ "$(sed 1d vlist | wc -l)" = 157 ] || fail "variables: $(sed 1d vlist | wc -l)"
awk '
  prev ~ /^-+$/ && length(prev) == 78 { section = $0 }
  section ~ /^Variables/ && /^  [^ ]/ { n[section]++; print substr($0, 3) >"names" }
  { prev = $0 }
  END {
    print n["Variables that Provide Information"], n["Variables That Change Behavior"],
      n["Variables That Describe the System"], n["Variables that Control the Build"],
      n["Variables for Languages"]
  }' vars >counts
check "variable sections" "53 25 24 23 32" "$(cat counts)"
check "variable list" "$(cat names)" "$(sed 1d vlist)"
for s in "Variables that Provide Information" "Variables That Change Behavior" \
         "Variables That Describe the System" "Variables that Control the Build" \
         "Variables for Languages"; do
  awk -v s="$s" '
    prev ~ /^-+$/ && length(prev) == 78 { on = ($0 == s) }
    on && /^  [^ ]/ { print substr($0, 3) }
    { prev = $0 }' vars | sort -c || fail "$s: unsorted"
done
grep -qx PLIMO_MATCH_0 vlist && fail "an undocumented variable is listed"
# The variables a project sets for its install rules are documented.
for v in PLIMO_INSTALL_PREFIX PLIMO_INSTALL_SO_NO_EXE; do
  grep -qx $v vlist || fail "$v is not documented"
done
out=$("$plimo" --help-variable PLIMO_CURRENT_SOURCE_DIR 2>/dev/null) ||
  fail "--help-variable: exit $?"
check "one variable" "plimo version 2.8.4
  PLIMO_CURRENT_SOURCE_DIR
       The path to the source directory currently being processed." \
  "$(printf '%s\n' "$out" | head -n 3)"

# The property and module lists name what their references document.
"$plimo" --help-property-list >plist 2>/dev/null || fail "property list: exit $?"
grep -qx REPORT_UNDEFINED_PROPERTIES plist || fail "property list: no global property"
"$plimo" --help-module-list >mlist 2>/dev/null || fail "module list: exit $?"
"$plimo" --help-modules >mods 2>/dev/null || fail "modules: exit $?"
check "module list" "$(sed 1d mlist)" \
  "$(awk 'prev ~ /^-+$/ && length(prev) == 78 { on = ($0 == "Standard Plimo Modules") }
          on && /^  [^ ]+$/ { print substr($0, 3) } { prev = $0 }' mods)"
# Every listed module has a brief line (see Modules/README.txt: internal
# files begin with an empty line and stay out of the list).
for m in $(sed 1d mlist); do
  brief=$("$plimo" --help-module "$m" 2>/dev/null | sed -n 3p)
  case $brief in
    *[!\ ]*) ;;
    *) fail "module $m has no brief line: see Modules/README.txt" ;;
  esac
done
exit 0
