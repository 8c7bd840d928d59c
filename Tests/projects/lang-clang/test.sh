# CC=clang and CXX=clang++: both compilers are identified as Clang, so a
# project's Clang branch runs, and a shared library with a soname and a
# program linked to it build with the Linux rules, run path included.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
for tool in clang clang++ readelf; do
  command -v $tool >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
export CC=clang CXX=clang++
for tree in C:c CXX:cxx; do
  lang=${tree%%:*} dir=${tree#*:}
  project_configure_dir "$SRC/$dir" $dir
  cc=clang
  [ $lang = CXX ] && cc=clang++
  expect_in PlimoFiles/greet.dir/flags.make "# compile $lang with $(command -v $cc)"
  expect_in PlimoFiles/Plimo${lang}Compiler.plimo "SET(PLIMO_${lang}_COMPILER_ID \"Clang\")"
  expect_in PlimoFiles/greet.dir/flags.make "-fPIC"
  project_make
  [ "$(./hello)" = "greet 7" ] || fail "$dir: hello: $(./hello 2>&1)"
  readelf -d libgreet.so.1.2.3 >lib.txt
  expect_in lib.txt "Library soname: [libgreet.so.1]"
  readelf -d hello >exe.txt
  expect_in exe.txt "Shared library: [libgreet.so.1]"
  grep -q "R.*PATH.*\[$WORK/$dir\]" exe.txt || fail "$dir: run path: $(cat exe.txt)"
done
expect_in "$WORK/c/PlimoFiles/PlimoCCompiler.plimo" "SET(PLIMO_COMPILER_IS_GNUCC )"
exit 0
