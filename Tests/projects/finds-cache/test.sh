# The library results of FindSDL, FindBoost and FindGTK2 are cache entries:
# what the search finds by default, a value the user gives with -D stays
# (also when configuring again), and an entry the search filled follows a
# change of what it depends on.  Hidden, each is <entry>-NOTFOUND.  An
# entry of one library is a FILEPATH, as those of find_library are.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }
cached() { sed -n "s/^$1:[A-Z]*=//p" PlimoCache.txt; }
types() {
  for _entry in "$@"; do sed -n "s/^$_entry:\([A-Z]*\)=.*/\1/p" PlimoCache.txt; done |
    tr '\n' ' '
}
library_types="FILEPATH FILEPATH FILEPATH FILEPATH STRING "
lib=/usr/lib/$(gcc -print-multiarch)

project_configure_dir "$SRC" found
sdl="$lib/libSDLmain.a;$lib/libSDL.so;-pthread"
boost=$lib/libboost_system.so
check "defaults" "TRUE $sdl $sdl TRUE $boost Boost_SYSTEM_LIBRARY_DEBUG-NOTFOUND $boost $boost" \
  "$(value SDL_FOUND) $(value SDL_LIBRARY) $(value SDL_LIBRARIES) $(value Boost_FOUND) $(cached Boost_SYSTEM_LIBRARY_RELEASE) $(cached Boost_SYSTEM_LIBRARY_DEBUG) $(cached Boost_SYSTEM_LIBRARY) $(value Boost_LIBRARIES)"
check "sdl entry" "$sdl" "$(cached SDL_LIBRARY)"
check "entry types" "$library_types" "$(types Boost_SYSTEM_LIBRARY \
  Boost_SYSTEM_LIBRARY_RELEASE Boost_SYSTEM_LIBRARY_DEBUG GTK2_GTK_LIBRARY SDL_LIBRARY)"
check "gtk2 entries" "TRUE $lib/libgtk-x11-2.0.so $lib/libgdk-x11-2.0.so $lib/libglib-2.0.so $lib/libgobject-2.0.so $lib/libgthread-2.0.so" \
  "$(value GTK2_FOUND) $(cached GTK2_GTK_LIBRARY) $(cached GTK2_GDK_LIBRARY) $(cached GTK2_GLIB_LIBRARY) $(cached GTK2_GOBJECT_LIBRARY) $(cached GTK2_GTHREAD_LIBRARY)"
gtk=$(pkg-config --libs-only-l gtk+-2.0 | sed "s|-l\([^ ]*\) *|$lib/lib\1.so;|g; s/;$//")
check "gtk2 libraries" "$gtk" "$(value GTK2_LIBRARIES)"
# SDLmain goes when the project builds a library: the entry follows.
"$PLIMO_BIN/plimo" -DSDL_BUILDING_LIBRARY=ON . >again.log 2>&1 || fail "again: $(cat again.log)"
check "sdl library build" "$lib/libSDL.so;-pthread" "$(value SDL_LIBRARY)"

# The user's values, kept on a second run.
mkdir -p "$WORK/boost"
for name in boost_system boost_system-d; do
  printf 'int %s(void) { return 0; }\n' "$(echo $name | tr -- - _)" >"$WORK/$name.c"
  (cd "$WORK" && gcc -c $name.c && ar rcs boost/lib$name.a $name.o) || fail "$name"
done
cp "$lib/libglib-2.0.so" "$WORK/libglib-copy.so"
project_configure_dir "$SRC" user -DSDL_LIBRARY="$WORK/mysdl.so" \
  -DBoost_SYSTEM_LIBRARY_RELEASE="$WORK/boost/libboost_system.a" \
  -DBoost_SYSTEM_LIBRARY_DEBUG="$WORK/boost/libboost_system-d.a" \
  -DGTK2_GLIB_LIBRARY="$WORK/libglib-copy.so"
"$PLIMO_BIN/plimo" . >again.log 2>&1 || fail "again: $(cat again.log)"
r=$WORK/boost/libboost_system.a d=$WORK/boost/libboost_system-d.a
check "user sdl" "$WORK/mysdl.so $WORK/mysdl.so" "$(value SDL_LIBRARY) $(value SDL_LIBRARIES)"
check "user boost" "optimized;$r;debug;$d optimized;$r;debug;$d" \
  "$(value Boost_SYSTEM_LIBRARY) $(value Boost_LIBRARIES)"
check "user entry types" "$library_types" "$(types Boost_SYSTEM_LIBRARY \
  Boost_SYSTEM_LIBRARY_RELEASE Boost_SYSTEM_LIBRARY_DEBUG GTK2_GTK_LIBRARY SDL_LIBRARY)"
check "user glib" "$(printf '%s' "$gtk" | sed "s|$lib/libglib-2.0.so|$WORK/libglib-copy.so|")" \
  "$(value GTK2_LIBRARIES)"
"$PLIMO_BIN/plimo" -DBoost_SYSTEM_LIBRARY="$r" -DSDL_BUILDING_LIBRARY=ON . >again.log 2>&1 ||
  fail "again: $(cat again.log)"
check "user boost library" "$r $WORK/mysdl.so" "$(value Boost_LIBRARIES) $(value SDL_LIBRARY)"
# Keywords given on the command line of a new tree stay words, in a
# FILEPATH entry.
project_configure_dir "$SRC" words -DBoost_SYSTEM_LIBRARY="optimized;$d;debug;$r"
check "user boost keywords" "optimized;$d;debug;$r FILEPATH " \
  "$(value Boost_LIBRARIES) $(types Boost_SYSTEM_LIBRARY)"

mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
for var in SDL_LIBRARY Boost_SYSTEM_LIBRARY_RELEASE Boost_SYSTEM_LIBRARY_DEBUG \
    Boost_SYSTEM_LIBRARY GTK2_GTK_LIBRARY GTK2_GDK_LIBRARY GTK2_GLIB_LIBRARY; do
  check "absent $var" "$var-NOTFOUND" "$(cached $var)"
done
check "absent entry types" "$library_types" "$(types Boost_SYSTEM_LIBRARY \
  Boost_SYSTEM_LIBRARY_RELEASE Boost_SYSTEM_LIBRARY_DEBUG GTK2_GTK_LIBRARY SDL_LIBRARY)"
check "absent found" "FALSE  FALSE  FALSE " \
  "$(value SDL_FOUND) $(value SDL_LIBRARIES) $(value Boost_FOUND) $(value Boost_LIBRARIES) $(value GTK2_FOUND) $(value GTK2_LIBRARIES)"
exit 0
