# The search modules on the real packages: a project finds each of them,
# builds a program against it and runs it, and the program reports what the
# module said.  A second project shows a REQUIRED package that is absent,
# QUIET, the hints and cache entries that steer a search.
. "$SRC/../../lib/project.sh"

project_configure_dir "$SRC/all" all
value() { sed -n "s/^$1=//p" found.txt; }
check "found lines" "ZLIB BZip2 PNG JPEG TIFF EXPAT LibXml2 OpenSSL CURL Curses GTest OpenGL X11 OpenMP Boost PythonInterp PythonLibs Perl Doxygen Git FLEX BISON PkgConfig PC ONE" "$(found_names)"
grep -q "^-- Found Boost: /usr/include (version $(value Boost_MAJOR_VERSION).$(value Boost_MINOR_VERSION).[0-9]*)$" configure.log ||
  fail "Boost line: $(grep Boost configure.log)"
"$PLIMO_BIN/plimo" . >again.log 2>&1 || fail "second configure: $(cat again.log)"
grep -q '^-- Found' again.log && fail "found lines printed again: $(cat again.log)"

triple=$(gcc -print-multiarch)
check "zlib library" "/usr/lib/$triple/libz.so" "$(value ZLIB_LIBRARIES)"
check "zlib version" "$(pkg-config --modversion zlib)" "$(value ZLIB_VERSION_STRING)"
check "png libraries" "/usr/lib/$triple/libpng.so;/usr/lib/$triple/libz.so" "$(value PNG_LIBRARIES)"
check "openssl libraries" "/usr/lib/$triple/libssl.so;/usr/lib/$triple/libcrypto.so" "$(value OPENSSL_LIBRARIES)"
check "openssl singular names" "/usr/lib/$triple/libssl.so /usr/lib/$triple/libcrypto.so" \
  "$(value OPENSSL_SSL_LIBRARY) $(value OPENSSL_CRYPTO_LIBRARY)"
check "zlib version parts" "$(value ZLIB_VERSION_STRING)" \
  "$(value ZLIB_MAJOR_VERSION).$(value ZLIB_MINOR_VERSION).$(value ZLIB_PATCH_VERSION)"
check "bzip2" "$(dpkg-query -W -f '${Version}' libbz2-dev | sed 's/-.*//') 1" \
  "$(value BZIP2_VERSION_STRING) $(value BZIP2_NEED_PREFIX)"
png=$(pkg-config --variable=includedir libpng)
check "png include" "$png $png" "$(value PNG_PNG_INCLUDE_DIR) $(value PNG_INCLUDE_DIR)"
check "curl include" "/usr/include/$triple" "$(value CURL_INCLUDE_DIRS)"
check "gtest, main first" "/usr/lib/$triple/libgtest_main.a;/usr/lib/$triple/libgtest.a;-pthread" "$(value GTEST_BOTH_LIBRARIES)"
check "opengl" "/usr/lib/$triple/libGLU.so;/usr/lib/$triple/libGL.so" "$(value OPENGL_LIBRARIES)"
check "x11" "/usr/lib/$triple/libX11.so;/usr/lib/$triple/libXext.so" "$(value X11_LIBRARIES)"
# Every extension of FindX11 as the files installed here decide it, with
# its names in the help: <name> <header> <library entry> <library file>,
# or "-" for an extension in the X11 or Xext library.
"$PLIMO_BIN/plimo" --help-module FindX11 >x11.txt
while read -r name header lib file; do
  path=X11_${name}_INCLUDE_PATH-NOTFOUND found=FALSE
  [ -e "/usr/include/$header" ] && path=/usr/include
  check "X11_${name}_INCLUDE_PATH" "$path" "$(value X11_${name}_INCLUDE_PATH)"
  if [ "$file" != - ]; then
    library=X11_${lib}_LIB-NOTFOUND
    [ -e "/usr/lib/$triple/lib$file.so" ] && library=/usr/lib/$triple/lib$file.so
    check "X11_${lib}_LIB" "$library" "$(value X11_${lib}_LIB)"
    grep -q "X11_${lib}_LIB ($file)" x11.txt || fail "help lacks X11_${lib}_LIB"
  fi
  [ "$path" = /usr/include ] && [ -e "$(value X11_${lib}_LIB)" ] && found=TRUE
  check "X11_${name}_FOUND" "$found" "$(value X11_${name}_FOUND)"
  grep -q "^         $name  *$header " x11.txt || fail "help lacks $name"
done <<'EOF'
Xext X11/extensions/Xext.h Xext Xext
Xinput X11/extensions/XInput.h Xinput Xi
xf86vmode X11/extensions/xf86vmode.h Xxf86vm Xxf86vm
xf86misc X11/extensions/xf86misc.h Xxf86misc Xxf86misc
Xkb X11/extensions/XKB.h X11 -
XShm X11/extensions/XShm.h Xext -
Xshape X11/extensions/shape.h Xext -
dpms X11/extensions/dpms.h Xext -
XSync X11/extensions/sync.h Xext -
Xutil X11/Xutil.h X11 -
Xrandr X11/extensions/Xrandr.h Xrandr Xrandr
Xinerama X11/extensions/Xinerama.h Xinerama Xinerama
Xcursor X11/Xcursor/Xcursor.h Xcursor Xcursor
Xft X11/Xft/Xft.h Xft Xft
Xpm X11/xpm.h Xpm Xpm
Xrender X11/extensions/Xrender.h Xrender Xrender
Xfixes X11/extensions/Xfixes.h Xfixes Xfixes
Xdamage X11/extensions/Xdamage.h Xdamage Xdamage
Xcomposite X11/extensions/Xcomposite.h Xcomposite Xcomposite
XTest X11/extensions/XTest.h XTest Xtst
Xv X11/extensions/Xvlib.h Xv Xv
Xau X11/Xauth.h Xau Xau
Xdmcp X11/Xdmcp.h Xdmcp Xdmcp
Xt X11/Intrinsic.h Xt Xt
Xmu X11/Xmu/Xmu.h Xmu Xmu
Xscreensaver X11/extensions/scrnsaver.h Xscreensaver Xss
Xkbfile X11/extensions/XKBfile.h Xkbfile xkbfile
ICE X11/ICE/ICElib.h ICE ICE
SM X11/SM/SMlib.h SM SM
EOF
check "X11/XKBlib.h" /usr/include "$(value X11_Xkblib_INCLUDE_PATH)"
check "X11/Xlib.h" /usr/include "$(value X11_Xlib_INCLUDE_PATH)"
check "boost libraries" "/usr/lib/$triple/libboost_filesystem.so;/usr/lib/$triple/libboost_system.so" "$(value Boost_LIBRARIES)"
check "openmp" "-fopenmp -fopenmp" "$(value OpenMP_C_FLAGS) $(value OpenMP_CXX_FLAGS)"
check "pkg-config libraries" "xml2;z" "$(value PC_LIBRARIES)"
check "pkg-config include" "$(pkg-config --cflags-only-I libxml-2.0 | sed 's/^-I//; s/ *$//')" "$(value PC_INCLUDE_DIRS)"
check "pkg-config prefix" "$(pkg-config --variable=prefix libxml-2.0)" "$(value PC_libxml-2.0_PREFIX)"
check "pkg-config search" "z $(pkg-config --modversion zlib)" "$(value ONE_LIBRARIES) $(value ONE_VERSION)"
check "pkg-config variables" "$(pkg-config --variable=includedir libxml-2.0) \
$(pkg-config --variable=libdir zlib) $(pkg-config --variable=includedir zlib)" \
  "$(value PC_libxml-2.0_INCLUDEDIR)$(value PC_INCLUDEDIR) $(value ONE_LIBDIR) $(value ONE_INCLUDEDIR)"
check "doxygen older names" "$(command -v doxygen) $(command -v dot || echo DOXYGEN_DOT_EXECUTABLE-NOTFOUND)" \
  "$(value DOXYGEN) $(value DOT)"
for program in perl doxygen git flex bison pkg-config; do
  var=$(echo "$program" | tr a-z- A-Z_)_EXECUTABLE
  check "$var" "$(command -v $program)" "$(value $var)"
done
python=$(value PYTHON_EXECUTABLE)
check "python version" "$("$python" -c 'import platform; print(platform.python_version())')" \
  "$(value PYTHON_VERSION_STRING)"
check "perl version" "$(perl -e 'printf "%vd", $^V')" "$(value PERL_VERSION_STRING)"
check "doxygen version" "$(doxygen --version)" "$(value DOXYGEN_VERSION)"
check "git version" "$(git --version | sed 's/^git version //')" "$(value GIT_VERSION_STRING)"
check "flex version" "$(flex --version | sed 's/^flex //')" "$(value FLEX_VERSION)"
check "bison version" "$(bison --version | sed -n '1s/.* //p')" "$(value BISON_VERSION)"
if command -v dot >/dev/null; then dot=TRUE; else dot=FALSE; fi
check "dot" "$dot" "$(value DOXYGEN_DOT_FOUND)"

# Each program reports the versions of the libraries it runs with.
project_make -j4
check compress "zlib $(value ZLIB_VERSION_STRING)" "$(./compress | sed -n 1p)"
./compress | grep -q '^bzip2 1\.' || fail "bzip2: $(./compress)"
check images "png $(value PNG_VERSION_STRING)
jpeg $(value JPEG_VERSION_STRING | tr -d .)
tiff LIBTIFF, Version $(value TIFF_VERSION_STRING)" "$(./images)"
check xml "expat_$(value EXPAT_VERSION_STRING) parsed
libxml2 $(value LIBXML2_VERSION_STRING) root" "$(./xml)"
./net | grep -q "^OpenSSL $(value OPENSSL_VERSION) " || fail "openssl: $(./net)"
./net | grep -qx "curl $(value CURL_VERSION_STRING)" || fail "curl: $(./net)"
./terminal | grep -q "^ncurses $(value CURSES_VERSION_STRING)\." || fail "curses: $(./terminal)"
./unit >unit.log 2>&1 && grep -q '^\[  PASSED  \] 2 tests\.$' unit.log || fail "gtest: $(cat unit.log)"
# One test per case of the source, each running that case alone.
"$PLIMO_BIN/vardo" -V >vardo.log 2>&1 || fail "vardo: $(cat vardo.log)"
check "gtest cases" "Finds.Adds Twice.Doubles" \
  "$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*Passed.*/\1/p' vardo.log | tr '\n' ' ' | sed 's/ $//')"
grep -qF -- '/unit "--gtest_filter=Twice.Doubles" "--gtest_color=no" "--gtest_print_time=0"' vardo.log ||
  fail "gtest command: $(cat vardo.log)"
check graphics "glu no error
xkb matches" "$(./graphics)"
check openmp "openmp ran" "$(./parallel)"
check boost "boost $(value Boost_LIB_VERSION) file.txt dir" "$(./paths)"
./embed | grep -q "^python $(value PYTHONLIBS_VERSION_STRING) " || fail "python: $(./embed)"
check pcxml "pkg-config libxml2 $(value PC_libxml-2.0_VERSION) zlib $(value PC_zlib_VERSION)" "$(./pcxml)"
check calc 14 "$(echo '2+3*4' | ./calc)"
[ -s parser.report ] || fail "no bison report: $(ls)"
check "bison header" "$WORK/all/parser.h" "$(value BISON_Parser_OUTPUT_HEADER)"

# An absent package: QUIET prints nothing, the others a line each, and the
# REQUIRED one stops configuring with its message.
missing() { # case [option...]
  name=$1
  shift
  mkdir "$WORK/$name" && cd "$WORK/$name" || exit 1
  "$PLIMO_BIN/plimo" -DCASE="$name" "$@" "$SRC/missing" >configure.log 2>&1
  echo $? >rc
}
mkdir "$WORK/empty"
missing absent -DEMPTY_ROOT="$WORK/empty"
check "absent: exit" 1 "$(cat rc)"
check "absent: output" "-- quiet: FALSE FALSE FALSE []
-- Could not find BZip2 (missing: BZIP2_LIBRARY BZIP2_INCLUDE_DIR)
-- Could not find XML: pkg-config was not found" "$(sed -n '1,3p' configure.log)"
error() { sed -n '/^Plimo Error/{n;p;}' configure.log; }
check "absent: message" "  Could not find ZLIB (missing: ZLIB_LIBRARY ZLIB_INCLUDE_DIR)" "$(error)"
grep -q 'end of' configure.log && fail "configuring went on: $(cat configure.log)"

missing component
check "component" "1:  Could not find Boost (missing: Boost_NO_SUCH_PART_LIBRARY)" "$(cat rc):$(error)"
missing module
check "module" "1:  Could not find XML (pkg-config modules not found: no-such-module>=1)" "$(cat rc):$(error)"
missing version
check "version" "1:  Could not find ZLIB: version $(pkg-config --modversion zlib) found, 99 or newer requested" \
  "$(cat rc):$(error)"

# Every search module gives its result in both spellings, found or not.
spellings() { # directory zlib-result [option...]
  dir=$1 zlib=$2
  shift 2
  mkdir "$WORK/$dir" && cd "$WORK/$dir" || exit 1
  "$PLIMO_BIN/plimo" "$@" "$SRC/spellings" >configure.log 2>&1 ||
    fail "$dir: $(cat configure.log)"
  grep -F '[' spellings.txt && fail "$dir: the spellings differ"
  grep -qx "ZLIB $zlib" spellings.txt || fail "$dir: $(cat spellings.txt)"
}
spellings spellings found
spellings spellings-absent "not found" -DEMPTY_ROOT="$WORK/empty"

# A root, a prefix and the cache steer the search.
for p in zlib expat; do
  mkdir -p "$WORK/$p/include" "$WORK/$p/lib"
done
printf '#define ZLIB_VERSION "9.1.2"\n' >"$WORK/zlib/include/zlib.h"
: >"$WORK/zlib/lib/libz.a"
printf '#define XML_MAJOR_VERSION 7\n#define XML_MINOR_VERSION 0\n#define XML_MICRO_VERSION 1\n' \
  >"$WORK/expat/include/expat.h"
: >"$WORK/expat/lib/libexpat.so"
ZLIB_ROOT=$WORK/zlib missing hints -DPLIMO_PREFIX_PATH="$WORK/expat" \
  -DCURL_INCLUDE_DIR=/opt/curl/include -DCURL_LIBRARY=/opt/curl/libcurl.so
check "hints: exit" 0 "$(cat rc)"
check "hints" "-- ZLIB_INCLUDE_DIRS=$WORK/zlib/include
-- ZLIB_LIBRARIES=$WORK/zlib/lib/libz.a
-- ZLIB_VERSION_STRING=9.1.2
-- EXPAT_INCLUDE_DIRS=$WORK/expat/include
-- EXPAT_LIBRARIES=$WORK/expat/lib/libexpat.so
-- EXPAT_VERSION_STRING=7.0.1
-- CURL_LIBRARIES=/opt/curl/libcurl.so
-- CURL_VERSION_STRING=
-- Boost_LIBRARIES=/usr/lib/$triple/libboost_system.a" \
  "$(grep -e '-- [A-Za-z]*_[A-Z_]*=' configure.log)"

mkdir -p "$WORK/bzip2/include" "$WORK/bzip2/lib" "$WORK/png"
printf '/*\n  bzip2/libbzip2 version 0.9.0c of 18-Oct-98\n*/\nint bzCompressInit(void);\n' \
  >"$WORK/bzip2/include/bzlib.h"
printf 'int bzCompressInit(void) { return 0; }\n' >"$WORK/bzip2/old.c"
(cd "$WORK/bzip2/lib" && gcc -c ../old.c && ar rcs libbz2.a old.o) || fail "old bzip2"
BZIP2_ROOT=$WORK/bzip2 missing old-names -DPNG_INCLUDE_DIR="$WORK/png"
check "old names: exit" 0 "$(cat rc)"
check "old names" "-- BZIP2_VERSION_STRING=0.9.0
-- BZIP2_NEED_PREFIX=
-- PNG_PNG_INCLUDE_DIR=$WORK/png
-- PNG_INCLUDE_DIR=$WORK/png" "$(grep -e '-- [A-Z0-9_]*=' configure.log)"

# The rule commands of flex and bison called wrongly.
missing usage
check "usage: exit" 1 "$(cat rc)"
check "usage" "  Usage: flex_target(<Name> <input> <output> [COMPILE_FLAGS \"<flags>\"])
  Usage: bison_target(<Name> <input> <output> [VERBOSE <file>] [COMPILE_FLAGS
  Usage: bison_target(<Name> <input> <output> [VERBOSE <file>] [COMPILE_FLAGS
  There is no flex_target named \"Nope\"." "$(error)"
grep -q 'end of usage' configure.log || fail "usage: $(cat configure.log)"

# The module list and the help of one module.
"$PLIMO_BIN/plimo" --help-module-list >list.txt
for m in FindPackageHandleStandardArgs FindPkgConfig FindZLIB FindBZip2 \
  FindPNG FindJPEG FindTIFF FindEXPAT FindLibXml2 FindOpenSSL FindCURL \
  FindCurses FindGTest FindOpenGL FindX11 FindOpenMP FindBoost \
  FindPythonInterp FindPythonLibs FindPerl FindDoxygen FindGit FindFLEX \
  FindBISON FindFreetype FindLibLZMA FindGIF FindBLAS FindLAPACK FindGLUT \
  FindSDL FindGTK2 FindLua51 FindHDF5 FindMPI FindProtobuf FindJava FindJNI \
  FindSWIG FindGettext FindSubversion FindGnuTLS FindLibXslt FindALSA \
  FindCups FindOpenAL FindPerlLibs FindTCL FindTclsh FindTclStub \
  FindPackageMessage FindImageMagick FindwxWidgets UsewxWidgets FindRuby \
  FindPostgreSQL FindSDL_image FindSDL_mixer FindSDL_ttf FindSDL_net \
  FindFLTK; do
  grep -qx "$m" list.txt || fail "$m not listed: $(cat list.txt)"
done
grep -q PlimoFindHelpers list.txt && fail "the internal helper is listed"
"$PLIMO_BIN/plimo" --help-module FindZLIB >zlib.txt
grep -q '^       Find zlib, the compression library\.$' zlib.txt &&
  grep -q 'ZLIB_VERSION_STRING  the version' zlib.txt || fail "help: $(cat zlib.txt)"
"$PLIMO_BIN/plimo" --help-module FindFreetype >freetype.txt
grep -q '^       Find FreeType, the font rendering library\.$' freetype.txt &&
  grep -q 'FREETYPE_INCLUDE_DIRS   the directories to include' freetype.txt &&
  grep -q "Defined in: .*/Modules/FindFreetype.plimo" freetype.txt ||
  fail "help: $(cat freetype.txt)"
exit 0
