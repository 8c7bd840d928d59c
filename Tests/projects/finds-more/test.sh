# FindGLU (also included by its path), FindCygwin, FindCUDA, FindVTK and
# FindITK: GLU on the real package, with a program that links it; a CUDA
# toolkit made of stand-ins (Debian's is outside main) under CUDA_BIN_PATH;
# VTK and ITK through the configuration files they install; a Cygwin the
# cache names.  Under an empty root none is found, each says so the way of
# the search modules unless QUIET, with its lists empty, and REQUIRED
# stops.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }
lib=/usr/lib/$(gcc -print-multiarch)

cuda=$WORK/cuda
mkdir -p "$cuda/bin" "$cuda/include" "$cuda/lib64" "$WORK/vtk" "$WORK/itk" \
  "$WORK/cygwin" || exit 1
printf '#!/bin/sh\necho "nvcc: NVIDIA (R) Cuda compiler driver"\necho "Cuda compilation tools, release 11.8, V11.8.89"\n' \
  >"$cuda/bin/nvcc"
chmod +x "$cuda/bin/nvcc"
: >"$cuda/include/cuda.h"
: >"$WORK/empty.c"
gcc -shared -fPIC -o "$cuda/lib64/libcudart.so" "$WORK/empty.c" || fail "gcc"
printf 'set(VTK_USE_FILE "${PLIMO_CURRENT_LIST_DIR}/UseVTK.plimo")\n' >"$WORK/vtk/VTKConfig.plimo"
printf 'set(PACKAGE_VERSION 5.10.1)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' >"$WORK/vtk/VTKConfigVersion.plimo"
printf 'set(ITK_COMPONENTS_SEEN "${ITK_FIND_COMPONENTS}")\n' >"$WORK/itk/ITKConfig.plimo"
: >"$WORK/cygwin/cygwin.bat"
found() {
  CUDA_BIN_PATH=$cuda/bin project_configure_dir "$SRC" "$@" -DVTK_DIR="$WORK/vtk" \
    -DITK_DIR="$WORK/itk" -DCYGWIN_INSTALL_PATH="$WORK/cygwin"
}
found found
check "found lines" "-- Found GLU: $lib/libGLU.so
-- Found Cygwin: $WORK/cygwin
-- Found CUDA: $cuda/bin/nvcc (version 11.8)
-- Found VTK: $WORK/vtk (version 5.10.1)
-- Found ITK: $WORK/itk" "$(grep -e '^-- Found' configure.log)"
check "glu" "TRUE $lib/libGLU.so /usr/include" \
  "$(value GLU_FOUND) $(value GLU_LIBRARY) $(value GLU_INCLUDE_PATH)"
check "cuda" "TRUE $cuda $cuda/bin/nvcc 11.8 11 8 $cuda/include $cuda/lib64/libcudart.so CUDA_CUDA_LIBRARY-NOTFOUND" \
  "$(value CUDA_FOUND) $(value CUDA_TOOLKIT_ROOT_DIR) $(value CUDA_NVCC_EXECUTABLE) $(value CUDA_VERSION) $(value CUDA_VERSION_MAJOR) $(value CUDA_VERSION_MINOR) $(value CUDA_INCLUDE_DIRS) $(value CUDA_LIBRARIES) $(value CUDA_CUDA_LIBRARY)"
check "configuration files" "TRUE $WORK/vtk 5.10.1 $WORK/vtk/UseVTK.plimo TRUE ITKCommon;ITKIOImageBase" \
  "$(value VTK_FOUND) $(value VTK_DIR) $(value VTK_VERSION) $(value VTK_USE_FILE) $(value ITK_FOUND) $(value ITK_COMPONENTS_SEEN)"
project_make
./glu | grep -q '^GLU [0-9]' || fail "glu: $(./glu 2>&1)"

mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
check "absent" "-- quiet GLU: FALSE FALSE
-- quiet Cygwin: FALSE FALSE
-- quiet CUDA: FALSE FALSE
-- quiet VTK: FALSE FALSE
-- quiet ITK: FALSE FALSE
-- Could not find GLU (missing: GLU_LIBRARY GLU_INCLUDE_PATH)
-- Could not find Cygwin (missing: CYGWIN_INSTALL_PATH)
-- Could not find CUDA (missing: CUDA_NVCC_EXECUTABLE CUDA_TOOLKIT_INCLUDE CUDA_CUDART_LIBRARY)
-- Could not find VTK: set VTK_DIR to the folder of its VTKConfig.plimo (missing: VTK_DIR)
-- Could not find ITK: set ITK_DIR to the folder of its ITKConfig.plimo (missing: ITK_DIR)" \
  "$(grep -e '^-- quiet' -e '^-- Could not' configure.log)"
check "absent lists" "FALSE [] [] [] FALSE" \
  "$(value CUDA_FOUND) [$(value CUDA_VERSION)] [$(value CUDA_INCLUDE_DIRS)] [$(value CUDA_LIBRARIES)] $(value VTK_FOUND)"
for module in GLU Cygwin CUDA VTK ITK; do
  mkdir "$WORK/required-$module" && cd "$WORK/required-$module" || exit 1
  "$PLIMO_BIN/plimo" -DREQUIRED=$module -DEMPTY_ROOT="$WORK/empty" "$SRC" >configure.log 2>&1 &&
    fail "required $module configured: $(cat configure.log)"
  grep -q "^  Could not find $module[ :]" configure.log && ! grep -q 'after the required' configure.log ||
    fail "required $module: $(cat configure.log)"
done

# A newer CUDA than the one there; a real toolkit where there is one.
cd "$WORK" || exit 1
mkdir "$WORK/newer" && cd "$WORK/newer" || exit 1
CUDA_BIN_PATH=$cuda/bin "$PLIMO_BIN/plimo" -DREQUIRED="CUDA;12" "$SRC" >configure.log 2>&1 &&
  fail "newer configured: $(cat configure.log)"
grep -qx "  Could not find CUDA: version 11.8 found, 12 or newer requested" configure.log ||
  fail "newer: $(cat configure.log)"
if nvcc=$(command -v nvcc); then
  version=$(nvcc --version | sed -n 's/.*release \([0-9.]*\),.*/\1/p')
  project_configure_dir "$SRC" real -DREQUIRED=CUDA
  check "real cuda" "TRUE $nvcc $version" \
    "$(value CUDA_FOUND) $(value CUDA_NVCC_EXECUTABLE) $(value CUDA_VERSION)"
fi
exit 0
