# The scripts written for a build read its names back as they are: targets
# and files holding "(", ")", blanks, ";", "#" and '"'.  The dependency
# scan finds the header of each source, the clean scripts run, and the
# installed and the build-tree import files name the targets.
. "$SRC/../../lib/project.sh"
mkdir "$WORK/src" && cd "$WORK/src" || exit 1
lib='a(b) c"l' exe='e(x) y' hdr='h(1) x;y#q.h'
printf '#include "%s"\nint lf(void) { return V; }\n' "$hdr" >'s(1) x;y#z"q.c'
echo '#define V 1' >"$hdr"
echo 'int lf(void); int main(void) { return lf() - 1; }' >'m (2).c'
cat >PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Names C)
add_library("a(b) c\"l" STATIC "s(1) x;y#z\"q.c")
add_executable("e(x) y" "m (2).c")
target_link_libraries("e(x) y" "a(b) c\"l")
install(TARGETS "e(x) y" "a(b) c\"l" EXPORT "ex(p) t"
  RUNTIME DESTINATION "bin (x);#\"" ARCHIVE DESTINATION "lib (y)")
install(EXPORT "ex(p) t" DESTINATION "lib (y)/pl" NAMESPACE "n(s)::")
export(TARGETS "e(x) y" "a(b) c\"l" NAMESPACE "b(t)::"
  FILE "${PLIMO_CURRENT_BINARY_DIR}/exp (1);#\".plimo")
EOF
project_configure_dir "$WORK/src" build
project_make
./"$exe" || fail "run: $?"
echo '#define V 2' >"../src/$hdr"
project_make
check "objects built after the header changed" 1 \
  "$(grep -c 'Building C object' make.log)"
./"$exe" && fail "the changed header was not compiled"

project_make clean
for f in "lib$lib.a" "$exe" "PlimoFiles/$lib.dir/s(1)_x;y#z\"q.c.o"; do
  [ -e "$f" ] && fail "$f left after clean"
done

project_make install DESTDIR="$WORK/inst"
# Each import file defines the targets with their files.
mkdir "$WORK/use" && cd "$WORK/use" || exit 1
p=$WORK/inst/usr/local
cat >PlimoLists.txt <<EOF
project(Use NONE)
foreach(file "$p/lib (y)/pl/ex(p) t.plimo" "$WORK/build/exp (1);#\\".plimo")
  include("\${file}")
endforeach()
foreach(t "n(s)::a(b) c\\"l" "n(s)::e(x) y" "b(t)::a(b) c\\"l" "b(t)::e(x) y")
  get_target_property(file "\${t}" IMPORTED_LOCATION_NOCONFIG)
  message(STATUS "[\${t}] [\${file}]")
endforeach()
EOF
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "use: $(cat configure.log)"
check imports "-- [n(s)::$lib] [$p/lib (y)/lib$lib.a]
-- [n(s)::$exe] [$p/bin (x);#\"/$exe]
-- [b(t)::$lib] [$WORK/build/lib$lib.a]
-- [b(t)::$exe] [$WORK/build/$exe]" "$(grep '^-- \[' configure.log)"
exit 0
