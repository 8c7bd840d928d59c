# The search modules of toolkits and interpreters on the real packages: the
# project finds each, builds a program or module against it and runs it;
# what the program reports of its library must agree with the module, and
# both with the package's own tools.
. "$SRC/../../lib/project.sh"

project_configure
value() { sed -n "s/^$1=//p" found.txt; }
check "found lines" "ImageMagick wxWidgets FLTK Ruby PostgreSQL PythonInterp PythonLibs" \
  "$(found_names)"
for var in ImageMagick_FOUND IMAGEMAGICK_FOUND ImageMagick_Magick++_FOUND \
    ImageMagick_MagickWand_FOUND ImageMagick_convert_FOUND wxWidgets_FOUND \
    WXWIDGETS_FOUND FLTK_FOUND FLTK_WRAP_UI RUBY_FOUND Ruby_FOUND \
    PostgreSQL_FOUND POSTGRESQL_FOUND; do
  check "$var" TRUE "$(value $var)"
done
lib=/usr/lib/$(gcc -print-multiarch)

# ImageMagick: the directories and libraries pkg-config names.
im=$(pkg-config --modversion Magick++)
check "magick version" "${im%%-*}" "$(value ImageMagick_VERSION_STRING)"
check "magick include" "$(pkg-config --cflags-only-I Magick++ | tr ' ' '\n' | sed -n 's/^-I//p' | sort -u)" \
  "$(value ImageMagick_INCLUDE_DIRS | tr ';' '\n' | sed 's|/$||' | sort)"
check "magick libraries" "$(pkg-config --libs-only-l Magick++ MagickWand | sed "s|-l\([^ ]*\) *|$lib/lib\1.so;|g" | cut -d';' -f1,2)" \
  "$(value ImageMagick_LIBRARIES)"
# The programs come from the directory of mogrify, whatever else the path
# holds.
bin=$(dirname "$(command -v mogrify)")
check "magick programs" "$bin $bin/convert" \
  "$(value ImageMagick_EXECUTABLE_DIR) $(value ImageMagick_convert_EXECUTABLE)"

# wxWidgets: what wx-config says, split.
wx() { wx-config "$@" | tr ' ' '\n' | sed '/^$/d'; }
check "wx version" "$(wx-config --version)" "$(value wxWidgets_VERSION_STRING)"
check "wx include" "$(wx --cxxflags | sed -n 's/^-I//p')" "$(value wxWidgets_INCLUDE_DIRS | tr ';' '\n')"
check "wx definitions" "$(wx --cxxflags | grep '^-D')" "$(value wxWidgets_DEFINITIONS | tr ';' '\n')"
check "wx flags" "$(wx --cxxflags | grep -v '^-[ID]')" "$(value wxWidgets_CXX_FLAGS)"
check "wx libraries" "$(wx --libs core,base | sed -n "s|^-l\(.*\)|$lib/lib\1.so|p"; wx --libs core,base | grep -v '^-[lL]')" \
  "$(value wxWidgets_LIBRARIES | tr ';' '\n')"
check "wx library dirs" "$(wx --libs | sed -n 's/^-L//p')" "$(value wxWidgets_LIBRARY_DIRS)"
check "wx absent part" "FALSE []" "$(value absent)"
check "wx use file" "$(value wxWidgets_CXX_FLAGS)" "$(cat wx/flags.txt)"
grep -q 'Could not find wxWidgets' configure.log && fail "QUIET printed: $(cat configure.log)"

check "fltk" "/usr/include $lib/libfltk_images.so;$lib/libfltk_forms.so;$lib/libfltk_gl.so;$lib/libfltk.so $(command -v fluid) $(fltk-config --version)" \
  "$(value FLTK_INCLUDE_DIR) $(value FLTK_LIBRARIES) $(value FLTK_FLUID_EXECUTABLE) $(value FLTK_VERSION_STRING)"

rb() { ruby -rrbconfig -e "print RbConfig::CONFIG['$1']"; }
check "ruby" "$(command -v ruby) $(ruby -e 'print RUBY_VERSION')" \
  "$(value RUBY_EXECUTABLE) $(value RUBY_VERSION)"
check "ruby include" "$(rb rubyhdrdir);$(rb rubyarchhdrdir)" "$(value RUBY_INCLUDE_DIRS)"
check "ruby include path" "$(value RUBY_INCLUDE_DIRS)" "$(value RUBY_INCLUDE_PATH)"
check "ruby library" "$lib/lib$(rb RUBY_SO_NAME).so" "$(value RUBY_LIBRARY)"
check "ruby dirs" "$(rb archdir) $(rb sitearchdir) $(rb sitelibdir) $(rb vendorarchdir) $(rb vendorlibdir)" \
  "$(value RUBY_ARCH_DIR) $(value RUBY_SITEARCH_DIR) $(value RUBY_SITELIB_DIR) $(value RUBY_VENDORARCH_DIR) $(value RUBY_VENDORLIB_DIR)"
check "ruby version parts" "$(value RUBY_VERSION)" \
  "$(value RUBY_VERSION_MAJOR).$(value RUBY_VERSION_MINOR).$(value RUBY_VERSION_PATCH)"

pg=$(pg_config --version | sed 's/^PostgreSQL \([0-9.]*\).*/\1/')
check "postgresql" "$(pg_config --includedir) $(pg_config --libdir)/libpq.so $(pg_config --libdir) $pg" \
  "$(value PostgreSQL_INCLUDE_DIRS) $(value PostgreSQL_LIBRARIES) $(value PostgreSQL_LIBRARY_DIRS) $(value PostgreSQL_VERSION_STRING)"

# Each program reports the version of the library it runs with.
project_make -j4
check magick "Magick++ $(value ImageMagick_VERSION_STRING) 2x3" "$(./magick)"
./wand | grep -q "^MagickWand ImageMagick $im[- ].* 2x3$" || fail "wand: $(./wand)"
check wx "wx $(value wxWidgets_VERSION_STRING) 3x4" "$(wx/wx)"
check fltk "fltk $(fltk-config --version | awk -F. '{ printf "%d%02d%02d", $1, $2, $3 }') Sweep 1" "$(./fltk)"
check ruby "ruby $(value RUBY_VERSION) 42" "$(./ruby)"
check pq "libpq $pg refused" "$(./pq)"
# The Python module is spam.so and imports from the build directory.
python=$(value PYTHON_EXECUTABLE)
check "python module" "42 $WORK/build/spam.so" \
  "$(PYTHONPATH=$WORK/build "$python" -c 'import spam; print(spam.twice(21), spam.__file__)')"
exit 0
