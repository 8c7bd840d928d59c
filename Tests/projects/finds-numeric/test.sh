# The numeric search modules on the real packages: BLAS and LAPACK by their
# link trials, in C and in a project of Fortran alone; HDF5 through its
# compiler wrappers with the C, C++, Fortran and high-level libraries; MPI
# through the wrappers of Open MPI and of MPICH, and through the cache
# entries a user sets instead.  Each project builds programs against what
# was found and runs them.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }
triple=$(gcc -print-multiarch)
lib=/usr/lib/$triple

project_configure_dir "$SRC/all" all
check "found lines" "BLAS LAPACK HDF5" "$(found_names)"
grep -q "^-- Looking for cheev_ in $lib/liblapack.so;$lib/libblas.so - found\$" configure.log ||
  fail "lapack trial: $(grep cheev_ configure.log)"
check "blas" "TRUE $lib/libblas.so $lib/libblas.so" \
  "$(value BLAS_FOUND) $(value BLAS_LIBRARIES) $(value BLAS_blas_LIBRARY)"
check "lapack" "TRUE $lib/liblapack.so;$lib/libblas.so" \
  "$(value LAPACK_FOUND) $(value LAPACK_LIBRARIES)"
h5=$lib/hdf5/serial
check "hdf5 found" "TRUE TRUE TRUE TRUE TRUE FALSE" \
  "$(value HDF5_FOUND) $(value HDF5_C_FOUND) $(value HDF5_CXX_FOUND) $(value HDF5_Fortran_FOUND) $(value HDF5_HL_FOUND) $(value HDF5_IS_PARALLEL)"
check "hdf5 version" "$(sed -n 's/^#define H5_VERSION "\(.*\)"/\1/p' /usr/include/hdf5/serial/H5pubconf.h)" \
  "$(value HDF5_VERSION)"
check "hdf5 wrappers" "$(command -v h5cc) $(command -v h5c++) $(command -v h5fc)" \
  "$(value HDF5_C_COMPILER_EXECUTABLE) $(value HDF5_CXX_COMPILER_EXECUTABLE) $(value HDF5_Fortran_COMPILER_EXECUTABLE)"
check "hdf5 include" "/usr/include/hdf5/serial /usr/include/hdf5/serial" \
  "$(value HDF5_INCLUDE_DIRS) $(value HDF5_INCLUDE_DIR)"
# The definitions and further libraries are those the wrappers print.
check "hdf5 definitions" \
  "$(h5c++ -show | tr ' ' '\n' | grep '^-D' | tr '\n' ';' | sed 's/;$//')" \
  "$(value HDF5_DEFINITIONS)"
extra=$(h5cc -show -shlib | tr ' ' '\n' | sed -n 's|^-l\([^h].*\)|\1|p' |
  while read -r name; do
    for file in "$lib/lib$name.so" "$lib/lib$name.a"; do
      [ -e "$file" ] && { echo "$file"; break; }
    done
  done | tr '\n' ';' | sed 's/;$//')
check "hdf5 c" "$h5/libhdf5_hl.so;$h5/libhdf5.so;$extra" "$(value HDF5_C_LIBRARIES)"
check "hdf5 c++" "$h5/libhdf5_hl_cpp.so;$h5/libhdf5_cpp.so;$h5/libhdf5_hl.so;$h5/libhdf5.so;$extra" \
  "$(value HDF5_CXX_LIBRARIES)"
check "hdf5 all" "$h5/libhdf5hl_fortran.so;$h5/libhdf5_fortran.so;$h5/libhdf5_hl_cpp.so;$h5/libhdf5_cpp.so;$h5/libhdf5_hl.so;$h5/libhdf5.so;$extra" \
  "$(value HDF5_LIBRARIES)"
check "hdf5 hl" "$h5/libhdf5_hl_cpp.so;$h5/libhdf5hl_fortran.so;$h5/libhdf5_hl.so" \
  "$(value HDF5_HL_LIBRARIES)"
check "hdf5 library dirs" "$h5;$lib" "$(value HDF5_LIBRARY_DIRS)"
project_make -j4
check solve "info 0 x 0.8 y 1.4" "$(./solve)"
check hdf5 "c wrote 42 7
c++ read 42 7
fortran opened data.h5" "$(./h5write && ./h5read && ./h5open)"

project_configure_dir "$SRC/fortran" fortran
grep -q "^Building Fortran object .*PlimoCheck\.f\.o" PlimoFiles/PlimoOutput.log ||
  fail "no Fortran trial: $(cat configure.log)"
project_make
check "fortran solve" "info 0  0.8  1.4" "$(./solve)"

# MPI: the wrapper's answers, or the user's cache entries without asking it.
ompi=$lib/openmpi
mpi_case() { # name expected-values ring-output option...
  name=$1 expected=$2 ring=$3
  shift 3
  project_configure_dir "$SRC/mpi" "mpi-$name" "$@"
  check "$name" "$expected" "$(sed -n '1,8p' found.txt)"
  check "$name: mpiexec" "MPIEXEC=$(command -v mpiexec)
MPIEXEC_NUMPROC_FLAG=-np
MPIEXEC_PREFLAGS=
MPIEXEC_POSTFLAGS=
MPIEXEC_MAX_NUMPROCS=2" "$(sed -n '9,$p' found.txt)"
  project_make
  check "$name: ring" "$ring" "$(./ring)"
}
mpi_case openmpi "MPI_FOUND=TRUE
MPI_COMPILER=/usr/bin/mpicxx.openmpi
MPI_INCLUDE_PATH=$ompi/include;$ompi/include/openmpi
MPI_COMPILE_FLAGS=
MPI_LINK_FLAGS=
MPI_LIBRARY=$ompi/lib/libmpi_cxx.so
MPI_EXTRA_LIBRARY=$ompi/lib/libmpi.so
MPI_LIBRARIES=$ompi/lib/libmpi_cxx.so;$ompi/lib/libmpi.so" "1 ranks, token 0" \
  -DMPI_COMPILER=/usr/bin/mpicxx.openmpi
# The run a project's test declares, as root here, its session files kept
# in the work directory.
mkdir "$WORK/tmp"
run=$(TMPDIR=$WORK/tmp OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 \
  "$(value MPIEXEC)" "$(value MPIEXEC_NUMPROC_FLAG)" 2 ./ring </dev/null 2>mpiexec.err)
[ "$run" = "2 ranks, token 3" ] || fail "mpiexec run: [$run] $(cat mpiexec.err)"

mpi_case mpich "MPI_FOUND=TRUE
MPI_COMPILER=/usr/bin/mpicc.mpich
MPI_INCLUDE_PATH=/usr/include/$triple/mpich
MPI_COMPILE_FLAGS=
MPI_LINK_FLAGS=-Wl,-z,relro
MPI_LIBRARY=$lib/libmpich.so
MPI_EXTRA_LIBRARY=
MPI_LIBRARIES=$lib/libmpich.so" "1 ranks, token 0" \
  -DMPI_COMPILER=/usr/bin/mpicc.mpich
mpi_case manual "MPI_FOUND=TRUE
MPI_COMPILER=$(command -v mpic++)
MPI_INCLUDE_PATH=/usr/include/$triple/mpich
MPI_COMPILE_FLAGS=
MPI_LINK_FLAGS=
MPI_LIBRARY=$lib/libmpich.so
MPI_EXTRA_LIBRARY=
MPI_LIBRARIES=$lib/libmpich.so" "1 ranks, token 0" \
  -DMPI_INCLUDE_PATH=/usr/include/$triple/mpich -DMPI_LIBRARY=$lib/libmpich.so
exit 0
