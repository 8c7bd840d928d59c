# What older projects do with the check modules: their own
# check modules configure the template of the module directory
# (fluidsynth), a project calls check_c_source_compiles after including
# only the flag and member modules (SDL), and a library that is not found
# in PLIMO_REQUIRED_LIBRARIES fails none of the checks that only ask the
# compiler (headers, flags, byte order, what C++ lacks), so the threads are
# found (SOCI), in C and in C++.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
mkdir "$WORK/c" "$WORK/cxx" || exit 1
(cd "$WORK/cxx" && "$PLIMO_BIN/plimo" "$SRC/cxx" >configure.log 2>&1; echo $? >status) &
cd "$WORK/c" && lang_configure
wait
for pair in STDC_HEADERS=1 HAVE_DIRENT_H=TRUE HAVE_NO_SUCH_DIR_H=FALSE HAVE_GCC_WALL=1 \
    HAVE_ST_SIZE=1 HAVE_GCC_SYNC_LOCK_TEST_AND_SET=1 Threads_FOUND=TRUE \
    PLIMO_THREAD_LIBS_INIT=-pthread REQUIRED_STDIO_H=1 REQUIRED_SOCKET_H=1 \
    REQUIRED_BIGENDIAN=0; do
  expect_in configure.log "-- result ${pair%%=*}=[${pair#*=}]"
done
expect_not_in configure.log "Plimo Error"
grep -q "PlimoConfigurableFile.in" PlimoFiles/Makefile.plimo ||
  fail "the template is not among the files the build depends on"

cd "$WORK/cxx" || exit 1
check "cxx configure" 0 "$(cat status)"
expect_in configure.log "-- result Threads_FOUND=[TRUE] REQUIRED_CSTDIO=[1] REQUIRED_ACCEPTS_WALL=[1] PLIMO_NO_STD_NAMESPACE=[0]"
expect_not_in configure.log "Plimo Error"
exit 0
