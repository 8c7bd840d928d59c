# The search modules of fonts, images, compression, windows and scripting
# on the real packages: the project finds each, builds a program against
# it and runs it; the program's report of its library must agree with what
# the module said, and both with the package's own tools.
. "$SRC/../../lib/project.sh"

# pkg-config's modules but gtkmm's, for the case of a missing component.
mkdir "$WORK/pc" || exit 1
for dir in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
  for pc in "$dir"/*.pc; do
    name=${pc##*/}
    [ -f "$pc" ] && [ "$name" != gtkmm-2.4.pc ] && [ ! -e "$WORK/pc/$name" ] &&
      ln -s "$pc" "$WORK/pc/$name"
  done
done
project_configure -DHIDDEN_PC="$WORK/pc"
value() { sed -n "s/^$1=//p" found.txt; }
check "found lines" "Freetype LibLZMA GIF OpenGL GLUT SDL SDL_image SDL_mixer SDL_net SDL_ttf Lua51 GTK2" "$(found_names)"
lib=/usr/lib/$(gcc -print-multiarch)
for var in FREETYPE_FOUND Freetype_FOUND LIBLZMA_FOUND LibLZMA_FOUND GIF_FOUND \
    GLUT_FOUND SDL_FOUND LUA51_FOUND Lua51_FOUND GTK2_FOUND GTK2_GTK_FOUND \
    GTK2_GLADE_FOUND; do
  check "$var" TRUE "$(value $var)"
done
check "freetype" "/usr/include/freetype2 $lib/libfreetype.so" \
  "$(value FREETYPE_INCLUDE_DIRS) $(value FREETYPE_LIBRARIES)"
check "lzma" "$lib/liblzma.so $(pkg-config --modversion liblzma)" \
  "$(value LIBLZMA_LIBRARIES) $(value LIBLZMA_VERSION_STRING)"
check "lzma version parts" "$(value LIBLZMA_VERSION_STRING)" \
  "$(value LIBLZMA_VERSION_MAJOR).$(value LIBLZMA_VERSION_MINOR).$(value LIBLZMA_VERSION_PATCH)"
check "lzma functions" "1 1 1" "$(value LIBLZMA_HAS_AUTO_DECODER) $(value LIBLZMA_HAS_EASY_ENCODER) $(value LIBLZMA_HAS_LZMA_PRESET)"
check "gif" "$lib/libgif.so" "$(value GIF_LIBRARIES)"
check "glut" "/usr/include $lib/libglut.so $lib/libglut.so" \
  "$(value GLUT_INCLUDE_DIR) $(value GLUT_LIBRARIES) $(value GLUT_LIBRARY)"
check "sdl" "/usr/include/SDL $lib/libSDLmain.a;$lib/libSDL.so;-pthread $(sdl-config --version)" \
  "$(value SDL_INCLUDE_DIR) $(value SDL_LIBRARY) $(value SDL_VERSION_STRING)"
check "lua" "/usr/include/lua5.1 $lib/liblua5.1.so;$lib/libm.so $(pkg-config --modversion lua5.1)" \
  "$(value LUA_INCLUDE_DIR) $(value LUA_LIBRARIES) $(value LUA_VERSION_STRING)"
# The libraries of SDL 1.2: <name> <tag> <pkg-config module>; each is
# found in all three spellings, beside SDL.h, with the version of its
# pkg-config module.
while read -r name tag module; do
  for var in SDL${tag}_FOUND SDL_${tag}_FOUND ${name}_FOUND; do
    check "$var" TRUE "$(value $var)"
  done
  check "$name" "/usr/include/SDL $lib/lib$name.so $(pkg-config --modversion $module)" \
    "$(value SDL${tag}_INCLUDE_DIR) $(value SDL${tag}_LIBRARY) $(value SDL_${tag}_VERSION_STRING)"
  check "$name lists" "$(value SDL${tag}_INCLUDE_DIR) $(value SDL${tag}_LIBRARY)" \
    "$(value SDL${tag}_INCLUDE_DIRS) $(value SDL${tag}_LIBRARIES)"
done <<'SDL'
SDL_image IMAGE SDL_image
SDL_mixer MIXER SDL_mixer
SDL_net NET SDL_net
SDL_ttf TTF SDL_ttf
SDL
gtk=$(pkg-config --modversion gtk+-2.0)
check "gtk version" "$gtk $gtk" \
  "$(value GTK2_VERSION) $(value GTK2_MAJOR_VERSION).$(value GTK2_MINOR_VERSION).$(value GTK2_PATCH_VERSION)"
check "gtk include" /usr/include/gtk-2.0 "$(value GTK2_GTK_INCLUDE_DIR)"
# Every directory and library pkg-config names, the libraries as full
# paths and glade's before those it needs.
for dir in $(pkg-config --cflags-only-I gtk+-2.0 libglade-2.0 | sed 's/-I//g'); do
  value GTK2_INCLUDE_DIRS | tr ';' '\n' | grep -qx "$dir" || fail "gtk: no $dir in $(value GTK2_INCLUDE_DIRS)"
done
check "gtk libraries" "$(pkg-config --libs-only-l gtk+-2.0 libglade-2.0 | sed "s|-l\([^ ]*\) *|$lib/lib\1.so;|g; s/;$//")" \
  "$(value GTK2_LIBRARIES)"
check "gtkmm absent" "FALSE TRUE FALSE []" "$(value gtkmm)"

# Each program reports the version of the library it runs with.
project_make -j4
check fonts "freetype $(value FREETYPE_VERSION_STRING)" "$(./fonts)"
check xz "xz $(value LIBLZMA_VERSION_STRING) plimo plimo plimo plimo" "$(./xz)"
check gif "gif $(value GIF_VERSION) 1x1 pixel 1" "$(./gif)"
check glut "glut api 4" "$(./glut)"
check sdl "sdl $(value SDL_VERSION_STRING)" "$(./sdl)"
check "sdl libraries" "image $(value SDL_IMAGE_VERSION_STRING)
mixer $(value SDL_MIXER_VERSION_STRING)
net $(value SDL_NET_VERSION_STRING)
ttf $(value SDL_TTF_VERSION_STRING)
port 4242" "$(./sdladdons)"
check lua "Lua $(value LUA_VERSION_STRING) 42" "$(./lua)"
check gtk "gtk $gtk GladeXML" "$(./gtk)"
exit 0
