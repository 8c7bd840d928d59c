# A dashboard that configures and builds a two-file C project through the
# Makefile generator: the generated configure line with the configuration
# type, and the error and warning counts of the build.
. "$TESTS/lib/vardo.sh"
command -v gcc >/dev/null || { echo "gcc is not installed"; exit 77; }

mkdir src
cat >src/PlimoLists.txt <<'L'
project(P C)
set(PLIMO_C_FLAGS "-Wall")
add_executable(app main.c util.c)
L
printf 'int util(void);\nint main(void) { int unused; return util(); }\n' >src/main.c
printf 'int util(void) { return 0 }\n' >src/util.c
cat >dash.plimo <<'S'
set(VARDO_SOURCE_DIRECTORY src)
set(VARDO_BINARY_DIRECTORY b)
set(VARDO_SITE here)
set(VARDO_BUILD_NAME bn)
set(VARDO_PLIMO_GENERATOR "Unix Makefiles")
set(VARDO_PROJECT_NAME P)
vardo_start(Experimental)
vardo_configure(RETURN_VALUE c)
vardo_build(RETURN_VALUE r NUMBER_ERRORS e NUMBER_WARNINGS w)
file(WRITE result "${c} ${e} ${w}")
S
"$vardo" -V -C Release -S dash.plimo >out 2>err
# make -i goes on to the link, which fails as well: util.c's error and
# the linker's count, main.c's warning is the only one.
read c e w <result
check "configure result, warnings" "0 1" "$c $w"
[ "$e" -ge 1 ] || fail "no errors counted: $(cat result)"
grep -q "util.c:1:[0-9]*: error: " b/Testing/*/Build.xml || fail "no util.c error"
grep -q "main.c:2:[0-9]*: warning: " b/Testing/*/Build.xml ||
  fail "no main.c warning"
grep -qx "PLIMO_BUILD_TYPE:STRING=Release" b/PlimoCache.txt ||
  fail "no build type in the cache"
[ -f b/PlimoFiles/app.dir/main.c.o ] || fail "main.c was not compiled"
exit 0
