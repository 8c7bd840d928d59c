# Windows through MinGW-w64 with only the README's toolchain file: the
# checks' Windows answers, prog.exe, libsh.dll with libsh.dll.a, a
# resource, no ELF link options; under wine64 the programs and vardo's
# tests run (DLLs found through WINEPATH); install puts the DLL in bin and
# the import library in lib, and a second project links the exported DLL;
# kesto writes a ZIP and an NSIS installer (not run).  Then i686 builds.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
for tool in x86_64-w64-mingw32-gcc x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "SKIP: wine64 is not installed"; exit 77; }
# Its server folder goes below TMPDIR, which the case removes.
mkdir -p "$WORK/tmp" || exit 1
export WINEPREFIX="$WORK/wine" WINEDEBUG=-all TMPDIR="$WORK/tmp"
# The wine server this case starts ends with it.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null' EXIT
runtime=$(dirname "$(x86_64-w64-mingw32-g++ -print-file-name=libstdc++-6.dll)")
bin=$(dirname "$(command -v x86_64-w64-mingw32-gcc)")

sed -n '/^<!-- toolchain: begin/,/^<!-- toolchain: end -->/s/^    //p' \
  "$SRC/../../../README.md" >"$WORK/mingw64.plimo"
grep -q '^set(PLIMO_SYSTEM_NAME Windows)$' "$WORK/mingw64.plimo" ||
  fail "no toolchain file in the README"
fortran=OFF
command -v x86_64-w64-mingw32-gfortran >/dev/null && fortran=ON
project_configure -DPLIMO_TOOLCHAIN_FILE=../mingw64.plimo -DWINE="$wine" \
  -DWITH_FORTRAN=$fortran
expect_not_in configure.log "Warning"
check "checks" "windows.h=1 sys/wait.h= fork= long=4 pointer=8
WIN32=1 MINGW=1 UNIX= cross=TRUE
ar=$bin/x86_64-w64-mingw32-ar ranlib=$bin/x86_64-w64-mingw32-ranlib strip=$bin/x86_64-w64-mingw32-strip rc=$bin/x86_64-w64-mingw32-windres
ws2_32=/usr/x86_64-w64-mingw32/lib/libws2_32.a windows.h in /usr/x86_64-w64-mingw32/include" \
  "$(cat checks.txt)"

project_make
for file in prog.exe shared/libsh.dll shared/libsh.dll.a libst.a libhost.dll.a; do
  [ -f $file ] || fail "no $file: $(ls . shared)"
done
x86_64-w64-mingw32-objdump -f prog.exe | grep -q "file format pei-x86-64" ||
  fail "prog.exe: $(x86_64-w64-mingw32-objdump -f prog.exe)"
check "DLL link" "-shared -o libsh.dll -Wl,--out-implib,libsh.dll.a PlimoFiles/sh.dir/sh.cxx.o" \
  "$(sed 's/^[^ ]*g++ *//; s/ *$//' shared/PlimoFiles/sh.dir/link.txt)"
check "program link" "PlimoFiles/prog.dir/prog.c.o PlimoFiles/prog.dir/prog.rc.o -o prog.exe libst.a shared/libsh.dll.a" \
  "$(sed 's/^[^ ]*gcc *//; s/ *$//; s/  */ /g' PlimoFiles/prog.dir/link.txt)"
grep -q -- "-fPIC" shared/PlimoFiles/sh.dir/flags.make && fail "position-independent code flag"
check "exports of the .def file" "listed_shown" \
  "$(x86_64-w64-mingw32-objdump -p shared/liblisted.dll |
     sed -n '/Ordinal\/Name Pointer/,/^$/s/^\t\[ *[0-9]*\] //p')"

export WINEPATH="$PWD/shared;$runtime"
check "prog" "long 4 pointer 8 sum 5 twice 42 args 1 from the resource" \
  "$("$wine" prog.exe | tr -d '\r')"
check "plug-in" "plug-in 10" "$("$wine" host.exe | tr -d '\r')"
tests=2
[ $fortran = ON ] && tests=3
"$PLIMO_BIN/vardo" --output-on-failure >vardo.log 2>&1 || fail "vardo: $(cat vardo.log)"
grep -q "^100% tests passed, 0 tests failed out of $tests$" vardo.log || fail "vardo: $(cat vardo.log)"

project_make install DESTDIR="$WORK/stage"
prefix=$WORK/stage/usr/local
check "installed" "bin/libsh.dll
bin/prog.exe
include/sh.h
lib/libsh.dll.a
lib/libst.a
lib/win/WinTargets-noconfig.plimo
lib/win/WinTargets.plimo" "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
grep -q 'IMPORTED_IMPLIB_NOCONFIG "${_IMPORT_PREFIX}/lib/libsh.dll.a"' \
  "$prefix/lib/win/WinTargets-noconfig.plimo" || fail "no import library exported"

# A second project links the installed DLL through the exported targets.
project_configure_dir "$SRC/user" user -DPLIMO_TOOLCHAIN_FILE=../mingw64.plimo \
  -DWIN_PREFIX="$prefix"
check "found" "$prefix/lib/libsh.dll.a $prefix/lib/libst.a" "$(cat found.txt)"
project_make
check "user" "user 2 8" "$(WINEPATH="$prefix/bin;$runtime" "$wine" user.exe | tr -d '\r')"

cd "$WORK/build" || exit 1
"$PLIMO_BIN/kesto" -G ZIP >kesto.log 2>&1 || fail "kesto ZIP: $(cat kesto.log)"
unzip -l Win-1.0-Windows.zip >zip.txt || fail "no zip"
for file in bin/prog.exe bin/libsh.dll lib/libsh.dll.a lib/libst.a; do
  grep -q " Win-1.0-Windows/$file\$" zip.txt || fail "zip lacks $file: $(cat zip.txt)"
done
if command -v makensis >/dev/null; then
  "$PLIMO_BIN/kesto" -G NSIS >kesto.log 2>&1 || fail "kesto NSIS: $(cat kesto.log)"
  x86_64-w64-mingw32-objdump -f Win-1.0-Windows.exe | grep -q "file format pei-" ||
    fail "the installer: $(cat kesto.log)"
fi

# 32 bits: the same file with i686 for x86_64; the programs run only where
# a 32-bit wine is installed.
command -v i686-w64-mingw32-gcc >/dev/null || exit 0
sed 's/x86_64/i686/g' "$WORK/mingw64.plimo" >"$WORK/mingw32.plimo"
project_configure_dir "$SRC" build32 -DPLIMO_TOOLCHAIN_FILE=../mingw32.plimo
check "32-bit checks" "long=4 pointer=4" "$(sed -n '1s/.* long/long/p' checks.txt)"
project_make
x86_64-w64-mingw32-objdump -f prog.exe shared/libsh.dll | grep -c "file format pei-i386" |
  grep -qx 2 || fail "32 bits: $(x86_64-w64-mingw32-objdump -f prog.exe shared/libsh.dll)"
wine32=$(dirname "$wine")/wine
if [ -x "$wine32" ]; then
  runtime=$(dirname "$(i686-w64-mingw32-g++ -print-file-name=libstdc++-6.dll)")
  check "32-bit prog" "long 4 pointer 4 sum 5 twice 42 args 1 from the resource" \
    "$(WINEPATH="$PWD/shared;$runtime" "$wine32" prog.exe | tr -d '\r')"
else
  echo "no 32-bit wine ($wine32): the i686 programs were built, not run"
fi
exit 0
