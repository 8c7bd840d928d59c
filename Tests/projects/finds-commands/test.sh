# The check commands that a search module brings: projects call them after
# find_package without including the check module.  Each module runs in a
# project of its own with its package hidden, so the commands come from the
# module whether it finds anything or not; FLTK, found, lets a project call
# CHECK_FUNCTION_EXISTS and CHECK_LIBRARY_EXISTS at once.
. "$SRC/../../lib/project.sh"
mkdir "$WORK/empty"
while read -r name commands; do
  project_configure_dir "$SRC" "$name" -DNAME="$name" -DCOMMANDS="$commands" \
    -DEMPTY_ROOT="$WORK/empty"
  check "$name" "" "$(grep -e '^-- before' -e '^-- missing' -e 'Plimo Error' configure.log)"
done <<'TABLE'
Threads check_include_files;check_library_exists;check_function_exists
X11 check_function_exists;check_library_exists
FLTK check_function_exists;check_library_exists
SDL check_include_files;check_library_exists
GTest check_include_files;check_library_exists
BZip2 check_library_exists
LibLZMA check_library_exists
Cups check_library_exists
BLAS check_function_exists;check_library_exists;check_fortran_function_exists
LAPACK check_function_exists;check_library_exists;check_fortran_function_exists
OpenMP check_c_source_compiles;check_cxx_source_compiles
TABLE

project_configure_dir "$SRC" present -DNAME=FLTK -DCOMMANDS=check_function_exists -DPRESENT=ON
check "fltk" "-- found TRUE TRUE checks [] 1 1" "$(grep '^-- found' configure.log)"
exit 0
