# Wildcards in a custom command's DEPENDS: a pattern reaches make's rule
# line unquoted, so the files it matches, also ones added later, make the
# command run again; a name that is a file or an output stays that one
# file.
. "$SRC/../../lib/project.sh"
cp -r "$SRC/src" "$WORK/s"
project_configure_dir "$WORK/s" b
project_make
check "html" "PROJECT_NAME = P" "$(cat doc/html)"
check "gen" "a b" "$(echo $(cat gen.txt))"
check "parts" "one" "$(cat parts.txt)"
check "literal" "x made" "$(echo $(cat literal.txt))"
rules=$(cat PlimoFiles/all_files.dir/build.make)
s=$WORK/s
for rule in 'doc/html: doc/Doxyfile*' "gen.txt: $s/src/*.inc" \
  "parts.txt: $s/in\\ c\\#1/*.part" "literal.txt: $s/a\\*b.txt" \
  'literal.txt: x\[1].txt'; do
  case $rules in
    *"$rule"*) ;;
    *) fail "no rule line $rule: $rules" ;;
  esac
done
project_make
grep -q Generating make.log && fail "second build: $(cat make.log)"

# With the inputs older than the outputs, a file added beside the ones a
# pattern matches, or one of them touched, makes its command run again; a
# file a literal name would match as a pattern does not.
touch -d 1999-01-01 "$s/a*b.txt" "$s/src/a.inc" "$s/src/b.inc" \
  "$s/in c#1/one.part" doc/Doxyfile
touch -d 2000-01-01 doc/html gen.txt parts.txt literal.txt "x[1].txt"
printf 'c\n' >"$s/src/c.inc"
printf 'more\n' >doc/Doxyfile.local
touch "$s/in c#1/one.part" "$s/aXb.txt" "x1.txt"
project_make
check "made again" "doc/html gen.txt parts.txt" \
  "$(echo $(sed -n 's/.*Generating //p' make.log))"
check "gen again" "a b c" "$(echo $(cat gen.txt))"
check "html again" "PROJECT_NAME = P more" "$(echo $(cat doc/html))"

# A pattern that matches nothing stops make, the output there or not.
mkdir "$WORK/none" && cd "$WORK/none" || exit 1
cat >PlimoLists.txt <<'T'
plimo_minimum_required(VERSION 2.8)
project(N NONE)
add_custom_command(OUTPUT out.txt COMMAND touch out.txt
  DEPENDS ${PLIMO_CURRENT_SOURCE_DIR}/*.none)
add_custom_target(out ALL DEPENDS out.txt)
T
project_configure_dir "$WORK/none" none-build
for output in missing present; do
  make >make.raw 2>&1 && fail "$output: make passed: $(cat make.raw)"
  grep -qF "No rule to make target '$WORK/none/*.none', needed by 'out.txt'" \
    make.raw || fail "$output: $(cat make.raw)"
  touch out.txt
done
exit 0
