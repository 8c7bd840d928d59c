# Every module of the module directory, included alone into a project,
# brings what it is written with: each command of another module that it
# calls is defined after it, and so are those that older projects call
# after including only the modules of the table below.  A module
# with nothing to bring is not configured.  The files that enable_language
# reads for a language (Plimo*Information, PlimoDetermine*,
# PlimoTest*Compiler) are left out: included again they would describe a
# compiler that project() has set up already.
. "$SRC/../../lib/project.sh"
root=$("$PLIMO_BIN/plimo" -P "$SRC/root.plimo" 2>&1) || fail "PLIMO_ROOT: $root"
[ -f "$root/Modules/Plimo.plimo" ] || fail "no module directory at $root"

# Module and command, one pair a line: the commands the modules call that
# another module defines (a command defined by the module itself, or by
# more than one module, is left out), then the pairs older projects rely on.
awk '
  FNR == 1 { module = FILENAME; sub(/.*\//, "", module); sub(/\.plimo$/, "", module) }
  { sub(/#.*/, "") }
  match($0, /^[ \t]*(function|macro)[ \t]*\([ \t]*[A-Za-z_0-9]+/) {
    name = tolower(substr($0, RSTART, RLENGTH)); sub(/.*\([ \t]*/, "", name)
    if (name in owner && owner[name] != module) owner[name] = ""
    else owner[name] = module
    defined[module, name] = 1
  }
  match($0, /^[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*\(/) {
    name = tolower(substr($0, RSTART, RLENGTH)); gsub(/[ \t(]/, "", name)
    called[module, name] = 1
  }
  END {
    for (pair in called) {
      split(pair, part, SUBSEP)
      if (owner[part[2]] != "" && !((part[1], part[2]) in defined))
        print part[1], part[2]
    }
  }' "$root"/Modules/*.plimo >derived.txt
cat derived.txt - >pairs.txt <<'TABLE'
CheckCCompilerFlag check_c_source_compiles
CheckCXXCompilerFlag check_cxx_source_compiles
CheckStructHasMember check_c_source_compiles
CheckPrototypeExists check_c_source_compiles
CheckCXXSymbolExists check_symbol_exists
CheckTypeSize check_include_file
TestBigEndian check_type_size
TestBigEndian check_include_file
FindPackageHandleStandardArgs find_package_message
FindPackageHandleStandardArgs plimo_parse_arguments
TABLE
grep -q "^FindPackageHandleStandardArgs find_package_message$" derived.txt ||
  fail "the calls were not found: $(cat derived.txt)"

# One line a module: the module and its commands, a list.
sort -u pairs.txt | awk '
  $1 ~ /^(Plimo.*Information|PlimoDetermine.*|PlimoTest.*Compiler)$/ { next }
  $1 != last { if (last != "") print last, list; last = $1; list = $2; next }
  { list = list ";" $2 }
  END { if (last != "") print last, list }' >rows.txt

# Four build trees side by side, each configured again for each of its
# modules: the compilers are found once per tree, and each run is a new
# process that has read nothing but project() and the module.
run_tree() {
  while read -r module commands; do
    echo "== $module"
    "$PLIMO_BIN/plimo" -DMODULE="$module" -DCOMMANDS="$commands" "$SRC" 2>&1 ||
      echo "!! configure failed: $module"
  done
}
for tree in 0 1 2 3; do
  mkdir "$WORK/tree$tree" &&
    awk -v t=$tree 'NR % 4 == t' rows.txt >"$WORK/tree$tree/rows.txt" || exit 1
  (cd "$WORK/tree$tree" && run_tree <rows.txt >configure.log) &
done
wait
problems=$(cat "$WORK"/tree*/configure.log | awk '
  /^== / { module = $2 }
  /^-- missing: / { print module ": " $0 }
  /^!! / { print }
  /^Plimo Error/ { print module ": " $0 }')
[ -z "$problems" ] || fail "modules included alone:
$problems"
check "modules checked" "$(wc -l <rows.txt)" "$(cat "$WORK"/tree*/configure.log | grep -c '^== ')"
exit 0
