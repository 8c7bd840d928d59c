# FindJava and FindJNI on the Debian kit: the programs and the version, a
# native method whose header javac writes, implemented by a library linked
# with the JNI libraries, and a kit named by JAVA_HOME.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
value() { sed -n "s/^$1=//p" found.txt; }
unset JAVA_HOME
project_configure_dir "$SRC" build
for program in java javac jar; do
  var=Java_$(echo $program | tr a-z A-Z)_EXECUTABLE
  check "$var" "$(command -v $program)" "$(value $var)"
done
check "older names" "$(value Java_JAVA_EXECUTABLE) $(value Java_JAVAC_EXECUTABLE) $(value Java_JAR_EXECUTABLE)" \
  "$(value JAVA_RUNTIME) $(value JAVA_COMPILE) $(value JAVA_ARCHIVE)"
version=$(java -version 2>&1 | sed -n 's/.*version "\([0-9.]*\).*/\1/p')
check version "$version" "$(value Java_VERSION_STRING)"
check "version parts" "$(echo "$version.0.0.0" | cut -d. -f1-4)" \
  "$(value Java_VERSION_MAJOR).$(value Java_VERSION_MINOR).$(value Java_VERSION_PATCH).$(value Java_VERSION_TWEAK)"
check found "TRUE TRUE TRUE" "$(value Java_FOUND) $(value JAVA_FOUND) $(value JNI_FOUND)"
# The kit of the javac on the path; a headless one has no AWT.
kit=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
check jni.h "$kit/include" "$(value JAVA_INCLUDE_PATH)"
check jni_md.h "$kit/include/linux" "$(value JAVA_INCLUDE_PATH2)"
check libjvm "$kit/lib/server/libjvm.so" "$(value JAVA_JVM_LIBRARY)"
if [ -e "$kit/lib/libjawt.so" ]; then
  check libjawt "$kit/lib/libjawt.so" "$(value JAVA_AWT_LIBRARY)"
  check libraries "$kit/lib/libjawt.so;$kit/lib/server/libjvm.so" "$(value JNI_LIBRARIES)"
else
  check libjawt JAVA_AWT_LIBRARY-NOTFOUND "$(value JAVA_AWT_LIBRARY)"
  check libraries "$kit/lib/server/libjvm.so" "$(value JNI_LIBRARIES)"
fi
awt=JAVA_AWT_INCLUDE_PATH-NOTFOUND
[ -e "$kit/include/jawt.h" ] && awt=$kit/include
check jawt.h "$awt" "$(value JAVA_AWT_INCLUDE_PATH)"
check "include dirs" "$kit/include;$kit/include/linux" "$(value JNI_INCLUDE_DIRS)"

project_make
check "native method" "3 + 4 = 7" "$(java -Djava.library.path=. -jar hello.jar)"

# A kit of the old layout under JAVA_HOME comes first; its java reports
# a version with an update number.
case $(uname -m) in
  x86_64) arch=amd64 ;;
  i?86) arch=i386 ;;
  *) arch=$(uname -m) ;;
esac
old=$WORK/jdk1.6
mkdir -p "$old/bin" "$old/include/linux" "$old/jre/lib/$arch/server"
for program in java javac jar; do
  printf '#!/bin/sh\necho '\''java version "1.6.0_26"'\'' >&2\n' >"$old/bin/$program"
  chmod +x "$old/bin/$program"
done
: >"$old/include/jni.h"
: >"$old/include/linux/jni_md.h"
: >"$old/jre/lib/$arch/server/libjvm.so"
JAVA_HOME=$old project_configure_dir "$SRC" old -DCONFIGURE_ONLY=ON
check "old kit" "$old/bin/java $old/bin/javac 1.6.0.26 1 6 0 26" \
  "$(value Java_JAVA_EXECUTABLE) $(value Java_JAVAC_EXECUTABLE) $(value Java_VERSION_STRING) $(value Java_VERSION_MAJOR) $(value Java_VERSION_MINOR) $(value Java_VERSION_PATCH) $(value Java_VERSION_TWEAK)"
check "old jni" "$old/include;$old/include/linux $old/jre/lib/$arch/server/libjvm.so" \
  "$(value JNI_INCLUDE_DIRS) $(value JNI_LIBRARIES)"
exit 0
