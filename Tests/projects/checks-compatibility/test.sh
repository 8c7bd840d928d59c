# The checks of the compatibility modules: included by path, as OpenJPEG 1.x
# does, or read by enabling the languages of a project that asks for the
# behaviour of 1.4; their results are those of this machine, which a
# program built from them confirms.  Skipped, reading the variables is the
# error that stopped GDCM.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"

# The two configures with checks run side by side.
mkdir "$WORK/path" "$WORK/old" "$WORK/skip" || exit 1
(cd "$WORK/path" && lang_try_configure && echo $configure_status >status) &
(cd "$WORK/old" && lang_try_configure -DOLD_PROJECT=ON -DPLIMO_BACKWARDS_COMPATIBILITY=1.4 &&
  echo $configure_status >status) &
wait

# result NAME VALUE...: the values in configure.log of the current tree.
results() {
  for pair in "$@"; do
    expect_in configure.log "-- result ${pair%%=*}=[${pair#*=}]"
  done
}
x11=/usr/lib/$(gcc -print-multiarch)/libX11.so
for tree in path old; do
  cd "$WORK/$tree" || exit 1
  check "$tree configure" "0" "$(cat status)"
  results PLIMO_SIZEOF_INT=4 PLIMO_SIZEOF_LONG=8 PLIMO_SIZEOF_VOID_P=8 PLIMO_SIZEOF_CHAR=1 \
    PLIMO_SIZEOF_SHORT=2 PLIMO_SIZEOF_FLOAT=4 PLIMO_SIZEOF_DOUBLE=8 \
    PLIMO_HAVE_LIMITS_H=1 PLIMO_HAVE_UNISTD_H=1 PLIMO_HAVE_PTHREAD_H=1 \
    PLIMO_WORDS_BIGENDIAN=0 PLIMO_THREAD_LIBS=-pthread PLIMO_USE_PTHREADS=1 \
    PLIMO_NO_ANSI_STREAM_HEADERS=0 PLIMO_NO_STD_NAMESPACE=0 PLIMO_NO_ANSI_FOR_SCOPE=0 \
    PLIMO_NO_ANSI_STRING_STREAM=0
  expect_not_in configure.log "Plimo Error"
  project_make
  ./compat || fail "$tree: compat exit $?"
done
cd "$WORK/path" || exit 1
results PLIMO_HAS_X=1
grep -q "^-- result PLIMO_X_LIBS=\[$x11[];]" configure.log || fail "X11 libraries: $(cat configure.log)"
expect_in PlimoCache.txt "PLIMO_X_LIBS:STRING=$x11"

# Configured again, the old project reads its results from the cache: the
# compiler is known and the checks are not run again.
cd "$WORK/old" || exit 1
lang_configure
expect_not_in configure.log "Looking for"
results PLIMO_SIZEOF_INT=4 PLIMO_WORDS_BIGENDIAN=0 PLIMO_THREAD_LIBS=-pthread

cd "$WORK/skip" || exit 1
lang_try_configure -DPLIMO_SKIP_COMPATIBILITY_TESTS=ON
[ $configure_status != 0 ] || fail "configured without the variables"
expect_not_in configure.log "Looking for"
for var in PLIMO_SIZEOF_INT PLIMO_WORDS_BIGENDIAN PLIMO_X_LIBS; do
  expect_in configure.log "An attempt was made to access a variable: $var that has not been defined."
done
exit 0
