# FindSWIG and UseSWIG on the Debian swig: a C module that links a library
# of the project and a C++ module with flags of its own, both built by
# make and imported by python3.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
value() { sed -n "s/^$1=//p" found.txt; }
project_configure
check found TRUE "$(value SWIG_FOUND)"
check swig "$(command -v swig)" "$(value SWIG_EXECUTABLE)"
check "swig library" "$(swig -swiglib | head -n 1)" "$(value SWIG_DIR)"
check version "$(swig -version | sed -n 's/^SWIG Version //p')" "$(value SWIG_VERSION)"
check "use file" "$(dirname "$PLIMO_BIN")/Modules/UseSWIG.plimo" "$(value SWIG_USE_FILE)"
check "real names" "_cexample _shapes" "$(value cexample) $(value shapes)"
python=$(value PYTHON_EXECUTABLE)
case $(value PYTHONLIBS_VERSION_STRING) in
  "$(value PYTHON_VERSION)".*) ;;
  *) echo "SKIP: python $(value PYTHON_VERSION) has no headers here"; exit 77 ;;
esac

project_make
[ -f py/shapes.py ] && [ ! -f shapes.py ] || fail "shapes.py: $(ls . py)"
check import "240 2.25 3" "$(PYTHONPATH=.:py "$python" -c \
  'import cexample, shapes; print(cexample.twice_fact(5), shapes.Square(1.5).area(), shapes.scale)')"
# The outputs named are the ones swig writes: nothing runs again.
project_make
grep -q "Swig source" make.log && fail "swig ran again: $(cat make.log)"

"$PLIMO_BIN/plimo" -DMISUSE=ON . >misuse.log 2>&1 && fail "misuse configured"
check misuse "  Usage: swig_add_module(<name> <language> <source>...)
  swig_link_libraries: there is no swig module named \"nothing\"" \
  "$(sed -n '/^Plimo Error/{n;p;}' misuse.log)"
exit 0
