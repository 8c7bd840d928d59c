# Hello world in C, its first and second build word for word; hello world
# in C++; a C and C++ program that the C++ compiler links.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

project_configure_dir "$SRC/c" c
project_make
check "first build" "Scanning dependencies of target hello
[100%] Building C object PlimoFiles/hello.dir/hello.c.o
Linking C executable hello
[100%] Built target hello" "$(cat make.log)"
# The recursive calls name their directory, as GNU make does by default.
grep -qx "make\[1\]: Entering directory '$PWD'" make.raw &&
  grep -qx "make\[1\]: Leaving directory '$PWD'" make.raw ||
  fail "directory lines: $(cat make.raw)"
project_make
check "second build" "[100%] Built target hello" "$(cat make.log)"
check "run" "Hello, world" "$(./hello)"
# The preprocessed and assembly forms, on request; files of the rules'
# names do not stop them, the names being declared phony.
touch hello.c.i hello.c.s
project_make hello.c.i hello.c.s
grep -q 'Hello, world' PlimoFiles/hello.dir/hello.c.i &&
  grep -q '^main:' PlimoFiles/hello.dir/hello.c.s ||
  fail "preprocessed or assembly source: $(cat make.log)"
# A build reads neither those rules nor the requires and provides steps of
# a target without Fortran: build.make reads extras.make only for goals
# that name them.  The link rule names its objects on one line.
D=PlimoFiles/hello.dir
grep -E '^[^ ]*(\.i|\.s|requires|\.provides|\.provides\.build):' $D/build.make &&
  fail "rules read by every build"
[ "$(grep -c '^hello:' $D/build.make)" = 1 ] || fail "link rule: $(grep '^hello:' $D/build.make)"
rm $D/hello.c.o
project_make -f $D/build.make $D/requires $D/hello.c.o.provides
[ -f $D/hello.c.o ] || fail "provides: $(cat make.log)"
check "clean script" 'FILE(REMOVE_RECURSE
  "PlimoFiles/hello.dir/hello.c.o"
  "hello.pdb"
  "hello"
  "PlimoFiles/hello.dir/depend.internal"
)' "$(sed -n 1,6p PlimoFiles/hello.dir/plimo_clean.plimo)"

project_configure_dir "$SRC/cxx" cxx
project_make
grep -qx 'Linking CXX executable hello' make.log || fail "C++ link: $(cat make.log)"
check "C++ run" "Hello from C++" "$(./hello)"

project_configure_dir "$SRC/mixed" mixed
project_make
grep -qx 'Linking CXX executable mixed' make.log || fail "mixed link: $(cat make.log)"
grep -q '^[^ ]*g++ ' PlimoFiles/mixed.dir/link.txt ||
  fail "mixed link line: $(cat PlimoFiles/mixed.dir/link.txt)"
check "mixed run" "3 words" "$(./mixed)"
exit 0
