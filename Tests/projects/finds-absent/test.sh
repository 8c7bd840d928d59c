# The search modules when the package is not there: under an empty root
# every one configures cleanly, reports FALSE in both spellings of its
# found variable and says what it missed; a library that is found but
# does not link is not taken, until the cache names another; the
# components asked for and the parts skipped decide what a search misses,
# and a component that is no part of the package stops; a prefix in
# the environment steers a search; a project without C links its trials
# in C++.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
check "quiet" "-- quiet Freetype: FALSE FALSE
-- quiet LibLZMA: FALSE FALSE
-- quiet GIF: FALSE FALSE
-- quiet BLAS: FALSE FALSE
-- quiet LAPACK: FALSE FALSE
-- quiet GLUT: FALSE FALSE
-- quiet SDL: FALSE FALSE
-- quiet GTK2: FALSE FALSE
-- quiet Lua51: FALSE FALSE
-- quiet HDF5: FALSE FALSE
-- quiet MPI: FALSE FALSE
-- quiet SDL_image: FALSE FALSE
-- quiet SDL_mixer: FALSE FALSE
-- quiet SDL_net: FALSE FALSE
-- quiet SDL_ttf: FALSE FALSE
-- quiet ImageMagick: FALSE FALSE
-- quiet wxWidgets: FALSE FALSE
-- quiet FLTK: FALSE FALSE
-- quiet Ruby: FALSE FALSE
-- quiet PostgreSQL: FALSE FALSE" "$(grep '^-- quiet' configure.log)"
check "messages" "-- Could not find Freetype (missing: FREETYPE_LIBRARY FREETYPE_INCLUDE_DIR_ft2build FREETYPE_INCLUDE_DIR_freetype2)
-- Could not find LibLZMA (missing: LIBLZMA_LIBRARY LIBLZMA_INCLUDE_DIR LIBLZMA_HAS_AUTO_DECODER LIBLZMA_HAS_EASY_ENCODER LIBLZMA_HAS_LZMA_PRESET)
-- Could not find GIF (missing: GIF_LIBRARY GIF_INCLUDE_DIR)
-- Could not find BLAS (missing: BLAS_LIBRARIES)
-- Could not find BLAS (missing: BLAS_LIBRARIES)
-- Could not find LAPACK (missing: LAPACK_LIBRARIES)
-- Could not find GLUT (missing: GLUT_glut_LIBRARY GLUT_INCLUDE_DIR)
-- Could not find SDL (missing: SDL_LIBRARY SDL_INCLUDE_DIR)
-- Could not find GTK2 (missing: GTK2_GTK_INCLUDE_DIR GTK2_GTK_FOUND)
-- Could not find Lua51 (missing: LUA_LIBRARY LUA_INCLUDE_DIR)
-- Could not find HDF5 (missing: HDF5_hdf5_LIBRARY HDF5_C_INCLUDE_DIR)
-- Could not find MPI (missing: MPI_LIBRARY MPI_INCLUDE_PATH)
-- Could not find SDL_image (missing: SDLIMAGE_LIBRARY SDLIMAGE_INCLUDE_DIR)
-- Could not find SDL_mixer (missing: SDLMIXER_LIBRARY SDLMIXER_INCLUDE_DIR)
-- Could not find SDL_net (missing: SDLNET_LIBRARY SDLNET_INCLUDE_DIR)
-- Could not find SDL_ttf (missing: SDLTTF_LIBRARY SDLTTF_INCLUDE_DIR)
-- Could not find ImageMagick (missing: ImageMagick_EXECUTABLE_DIR)
-- Could not find wxWidgets (missing: wxWidgets_CONFIG_EXECUTABLE wxWidgets_INCLUDE_DIRS wxWidgets_LIBRARIES)
-- Could not find FLTK (missing: FLTK_BASE_LIBRARY FLTK_INCLUDE_DIR FLTK_IMAGES_LIBRARY FLTK_FORMS_LIBRARY FLTK_GL_LIBRARY FLTK_FLUID_EXECUTABLE)
-- Could not find Ruby (missing: RUBY_EXECUTABLE RUBY_INCLUDE_DIR RUBY_CONFIG_INCLUDE_DIR RUBY_LIBRARY)
-- Could not find PostgreSQL (missing: PostgreSQL_LIBRARY PostgreSQL_INCLUDE_DIR)" \
  "$(sed -n '/^-- quiet PostgreSQL/,/^-- end of/{/^-- Could not/p}' configure.log)"
grep -qx -- '-- end of absent' configure.log || fail "absent: $(cat configure.log)"

# Components of ImageMagick, and the parts of FLTK that a project skips.
mkdir "$WORK/components" && cd "$WORK/components" || exit 1
"$PLIMO_BIN/plimo" -DCASE=components -DEMPTY_ROOT="$WORK/empty" "$SRC" >configure.log 2>&1
check "components: exit" 0 "$?"
check "components" "-- Could not find ImageMagick (missing: ImageMagick_MagickWand_LIBRARY ImageMagick_MagickWand_INCLUDE_DIR ImageMagick_identify_EXECUTABLE)
-- MagickWand FALSE identify FALSE
-- Could not find FLTK (missing: FLTK_BASE_LIBRARY FLTK_INCLUDE_DIR)
-- FLTK_WRAP_UI=FALSE FLTK_LIBRARIES=[]
-- Could not find ImageMagick (missing: ImageMagick_Magick++_LIBRARY ImageMagick_Magick++_INCLUDE_DIR ImageMagick_png_FOUND)
-- png FALSE FALSE" \
  "$(grep -e '^-- Could' -e '^-- MagickWand' -e '^-- FLTK' -e '^-- png' -e '^Plimo Error' configure.log)"

# An empty libblas.a in BLAS_ROOT comes first and fails its trial; a
# FreeType under FREETYPE_DIR is found with its version.
mkdir -p "$WORK/blas/lib" "$WORK/ft/include/freetype2/freetype/config" "$WORK/ft/lib"
ar rc "$WORK/blas/lib/libblas.a"
ar rc "$WORK/ft/lib/libfreetype.a"
: >"$WORK/ft/include/freetype2/ft2build.h"
: >"$WORK/ft/include/freetype2/freetype/config/ftheader.h"
printf '#define FREETYPE_MAJOR  9\n#define FREETYPE_MINOR  8\n#define FREETYPE_PATCH  7\n' \
  >"$WORK/ft/include/freetype2/freetype/freetype.h"
BLAS_ROOT=$WORK/blas FREETYPE_DIR=$WORK/ft \
  project_configure_dir "$SRC" broken -DCASE=broken
check "broken blas" "-- Looking for sgemm_ in $WORK/blas/lib/libblas.a - not found
-- Could not find BLAS (missing: BLAS_LIBRARIES)
-- Could not find LAPACK (missing: LAPACK_LIBRARIES)
-- BLAS_FOUND=FALSE LAPACK_FOUND=FALSE" \
  "$(grep -e '- not found$' -e 'BLAS\|LAPACK' configure.log | grep -v '^-- Looking for sgemm_ in [^ ]*$')"
check "freetype prefix" "-- FREETYPE_INCLUDE_DIRS=$WORK/ft/include/freetype2
-- FREETYPE_LIBRARIES=$WORK/ft/lib/libfreetype.a
-- FREETYPE_VERSION_STRING=9.8.7" "$(grep -- '-- FREETYPE_' configure.log)"
# A library chosen in the cache afterwards gets a trial of its own.
lib=/usr/lib/$(gcc -print-multiarch)
"$PLIMO_BIN/plimo" -DBLAS_blas_LIBRARY="$lib/libblas.so" . >again.log 2>&1 ||
  fail "again: $(cat again.log)"
check "blas chosen" "-- Found BLAS: $lib/libblas.so
-- Found LAPACK: $lib/liblapack.so;$lib/libblas.so
-- BLAS_FOUND=TRUE LAPACK_FOUND=TRUE" "$(grep -e BLAS -e LAPACK again.log | grep -v Looking)"

project_configure_dir "$SRC" cxx -DCASE=cxx
check "c++ trials" "-- Found LibLZMA: $lib/liblzma.so (version $(pkg-config --modversion liblzma))
-- Found LAPACK: $lib/liblapack.so;$lib/libblas.so" "$(grep -e 'Found L' configure.log)"
grep -q '^extern "C" char lzma_auto_decoder(void);$' PlimoFiles/PlimoOutput.log ||
  fail "no C++ trial: $(cat PlimoFiles/PlimoOutput.log)"
exit 0
