# The search modules of geodata, medical images, linear algebra, spelling,
# remote calls and plots, on the real packages: the project finds each,
# builds a program against what it found and runs it, and plots with the
# program found.  Then under an empty root: nothing found, every cache
# entry NOTFOUND, both found variables FALSE, and no error.
. "$SRC/../../lib/project.sh"

project_configure
value() { sed -n "s/^$1=//p" found.txt; }
lib=/usr/lib/$(gcc -print-multiarch)
check "found lines" "GDAL DCMTK Armadillo ASPELL XMLRPC XMLRPC Gnuplot" "$(found_names)"
for var in GDAL_FOUND DCMTK_FOUND ARMADILLO_FOUND Armadillo_FOUND ASPELL_FOUND \
    XMLRPC_FOUND GNUPLOT_FOUND Gnuplot_FOUND; do
  check "$var" TRUE "$(value $var)"
done
# With the paths that the package's own tools give.
check "gdal" "$(command -v gdal-config) $(gdal-config --cflags | sed 's/^-I//') $lib/libgdal.so $(gdal-config --version)" \
  "$(value GDAL_CONFIG) $(value GDAL_INCLUDE_DIR) $(value GDAL_LIBRARY) $(value GDAL_VERSION_STRING)"
check "gdal lists" "$(value GDAL_INCLUDE_DIR) $(value GDAL_LIBRARY)" \
  "$(value GDAL_INCLUDE_DIRS) $(value GDAL_LIBRARIES)"
check "dcmtk" "/usr/include /usr/include $(pkg-config --modversion dcmtk)" \
  "$(value DCMTK_INCLUDE_DIR) $(value DCMTK_INCLUDE_DIRS) $(value DCMTK_VERSION_STRING)"
# Each library before those it needs, each the cache entry of its name.
dcmtk="dcmpstat dcmdsig dcmsr dcmqrdb dcmnet dcmtls dcmjpeg ijg8 ijg12 ijg16 dcmimage dcmimgle dcmdata oflog ofstd"
check "dcmtk libraries" "$(for l in $dcmtk; do printf '%s;' "$lib/lib$l.so"; done | sed 's/;$//')" \
  "$(value DCMTK_LIBRARIES)"
for l in $dcmtk; do
  check "dcmtk $l" "$lib/lib$l.so" "$(value DCMTK_${l}_LIBRARY)"
done
check "armadillo" "/usr/include /usr/lib/libarmadillo.so $(pkg-config --modversion armadillo)" \
  "$(value ARMADILLO_INCLUDE_DIRS) $(value ARMADILLO_LIBRARIES) $(value ARMADILLO_VERSION_STRING)"
check "aspell" "/usr/include $lib/libaspell.so $(command -v aspell)" \
  "$(value ASPELL_INCLUDE_DIR) $(value ASPELL_LIBRARIES) $(value ASPELL_EXECUTABLE)"
# xmlrpc-c-config's libraries, as full paths, in its order: those of the C
# interface without components, those of c++2 with it; none for a feature
# it does not know.
paths() { xmlrpc-c-config "$@" --libs | tr ' ' '\n' | sed -n "s|^-l\(.*\)|$lib/lib\1.so|p" | paste -sd';'; }
check "xmlrpc" "$(command -v xmlrpc-c-config) /usr/include $(xmlrpc-c-config --version)" \
  "$(value XMLRPC_C_CONFIG) $(value XMLRPC_INCLUDE_DIRS) $(value XMLRPC_VERSION_STRING)"
check "xmlrpc c" "$(paths)" "$(value xmlrpc_c)"
check "xmlrpc c++2" "$(paths c++2)" "$(value XMLRPC_LIBRARIES)"
check "xmlrpc unknown feature" "FALSE []" "$(value xmlrpc_unknown)"
grep -qxF -- "-- Could not find XMLRPC: xmlrpc-c-config gives no libraries for \"c++2 no-such-feature\": Unrecognized token 'no-such-feature' (missing: XMLRPC_LIBRARIES)" configure.log ||
  fail "xmlrpc unknown feature: $(cat configure.log)"
check "gnuplot" "$(command -v gnuplot) $(gnuplot --version | sed 's/^gnuplot \([0-9.]*\) patchlevel \([0-9]*\).*/\1.\2/')" \
  "$(value GNUPLOT_EXECUTABLE) $(value GNUPLOT_VERSION_STRING)"

project_make -j4
check gdal "gdal $(value GDAL_VERSION_STRING) 3x2" "$(./gdal)"
check dicom "dcmtk $(value DCMTK_VERSION_STRING) rooted" "$(./dicom)"
./matrix | grep -qx "armadillo $(value ARMADILLO_VERSION_STRING) (.*) det 5" || fail "matrix: $(./matrix)"
check spell "aspell xx: no word list" "$(./spell)"
check call "xmlrpc call 42" "$(./call)"
check answer 42 "$(cat answer.txt)"

# A library of xmlrpc-c-config chosen in the cache takes its place.
mkdir "$WORK/chosen" && cp "$lib/libxmlrpc.so" "$WORK/chosen/" || exit 1
"$PLIMO_BIN/plimo" -DXMLRPC_xmlrpc_LIBRARY="$WORK/chosen/libxmlrpc.so" . >chosen.log 2>&1 ||
  fail "chosen: $(cat chosen.log)"
check "chosen xmlrpc" "$(paths c++2 | sed "s|$lib/libxmlrpc.so|$WORK/chosen/libxmlrpc.so|")" \
  "$(value XMLRPC_LIBRARIES)"
check "chosen xmlrpc c" "$WORK/chosen/libxmlrpc.so" "$(value xmlrpc_c | cut -d';' -f1)"

# Nothing under an empty root.
mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
for m in GDAL DCMTK Armadillo ASPELL XMLRPC Gnuplot; do
  grep -qx "$m FALSE FALSE" found.txt || fail "absent: $m: $(grep "^$m " found.txt)"
done
check "absent messages" "-- Could not find GDAL (missing: GDAL_LIBRARY GDAL_INCLUDE_DIR)
-- Could not find DCMTK (missing: DCMTK_dcmdata_LIBRARY DCMTK_oflog_LIBRARY DCMTK_ofstd_LIBRARY DCMTK_INCLUDE_DIR)
-- Could not find Armadillo (missing: ARMADILLO_LIBRARY ARMADILLO_INCLUDE_DIR)
-- Could not find ASPELL (missing: ASPELL_LIBRARIES ASPELL_INCLUDE_DIR)
-- Could not find XMLRPC (missing: XMLRPC_C_CONFIG XMLRPC_INCLUDE_DIRS XMLRPC_LIBRARIES)
-- Could not find Gnuplot (missing: GNUPLOT_EXECUTABLE)" "$(grep '^-- Could not find' configure.log)"
check_absent found.txt
grep -qx 'entry DCMTK_ofstd_LIBRARY DCMTK_ofstd_LIBRARY-NOTFOUND' found.txt || fail "absent: $(cat found.txt)"
exit 0
