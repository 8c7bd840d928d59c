# FindQt4 and FindQt3 on Debian, which ships neither Qt 4 nor Qt 3: the
# qmake, moc and uic of Qt 5 (qt5-qmake, qtbase5-dev-tools) are passed
# over and each package is reported not found the way of the search
# modules; REQUIRED stops, QUIET says nothing.  Then a Qt 4 and a Qt 3
# made of stand-ins (Debian has no packages of either) under QTDIR are
# found, with their versions, modules and tools, and a program links the
# Qt 4 one.
. "$SRC/../../lib/project.sh"
for name in qmake-qt4 qmake4 moc-qt3 uic-qt3; do
  command -v $name >/dev/null && { echo "SKIP: $name is installed"; exit 77; }
done
value() { sed -n "s/^$1=//p" found.txt; }
qt5=$(qmake -query QT_VERSION) || fail "qmake of Qt 5"
qmake=$(command -v qmake) moc=$(command -v moc) uic=$(command -v uic)

project_configure_dir "$SRC" debian
check "debian" "-- Passing over $qmake: it is of Qt $qt5, not of Qt 4
-- Could not find Qt4 (missing: QT_QMAKE_EXECUTABLE)
-- Passing over $moc: it is of Qt $qt5, not of Qt 3
-- Passing over $uic: it is of Qt $qt5, not of Qt 3
-- Could not find Qt3 (missing: QT_QT_LIBRARY QT_INCLUDE_DIR QT_MOC_EXECUTABLE)" \
  "$(grep -e Passing -e 'Could not' configure.log)"
check "debian values" "FALSE FALSE QT_QMAKE_EXECUTABLE-NOTFOUND [] [] FALSE" \
  "$(value QT4_FOUND) $(value Qt4_FOUND) $(value QT_QMAKE_EXECUTABLE) [$(value QT_INCLUDES)] [$(value QT_LIBRARIES)] $(value QT3_FOUND)"
check "debian tools" "QT_MOC_EXECUTABLE-NOTFOUND QT_UIC_EXECUTABLE-NOTFOUND FALSE FALSE" \
  "$(value QT_MOC_EXECUTABLE) $(value QT_UIC_EXECUTABLE) $(value QT_WRAP_CPP) $(value QT_WRAP_UI)"
# A qmake that does not run is passed over as well; it stands first for
# its name.
mkdir -p "$WORK/failing-qt/bin" && printf '#!/bin/sh\nexit 1\n' >"$WORK/failing-qt/bin/qmake" &&
  chmod +x "$WORK/failing-qt/bin/qmake" || exit 1
QTDIR=$WORK/failing-qt project_configure_dir "$SRC" broken -DCASE=qt4
check "broken" "-- Passing over $WORK/failing-qt/bin/qmake: it does not say which Qt it is of
-- Could not find Qt4 (missing: QT_QMAKE_EXECUTABLE)" \
  "$(grep -e Passing -e 'Could not' configure.log)"
project_configure_dir "$SRC" quiet -DCASE=quiet
check "quiet" "-- quiet FALSE FALSE" "$(grep -e Passing -e 'Could not' -e '^-- quiet' configure.log)"
for n in 4 3; do
  mkdir "$WORK/required$n" && cd "$WORK/required$n" || exit 1
  "$PLIMO_BIN/plimo" -DCASE=required$n "$SRC" >configure.log 2>&1 &&
    fail "required $n configured: $(cat configure.log)"
  grep -q "^  Could not find Qt$n (missing: " configure.log || fail "required $n: $(cat configure.log)"
done

# A Qt 4: qmake answers -query, moc, uic and rcc say their version, and
# QtCore is a library whose qVersion() answers.
qt4=$WORK/qt4
mkdir -p "$qt4/bin" "$qt4/include/QtCore" "$qt4/include/QtGui" \
  "$qt4/include/QtNetwork" "$qt4/include/QtXml" "$qt4/lib" || exit 1
cat >"$qt4/bin/qmake" <<QMAKE
#!/bin/sh
case "\$1 \$2" in
  "-query QT_VERSION") echo 4.8.7 ;;
  "-query QT_INSTALL_HEADERS") echo "$qt4/include" ;;
  "-query QT_INSTALL_LIBS") echo "$qt4/lib" ;;
  "-query QT_INSTALL_BINS") echo "$qt4/bin" ;;
  *) exit 1 ;;
esac
QMAKE
for tool in moc uic rcc; do
  printf '#!/bin/sh\necho "%s of Qt 4.8.7"\n' $tool >"$qt4/bin/$tool"
done
chmod +x "$qt4"/bin/*
printf 'const char* qVersion();\n' >"$qt4/include/QtCore/qglobal.h"
for m in QtCore QtGui QtNetwork QtXml; do
  : >"$qt4/include/$m/$m"
done
printf 'const char* qVersion() { return "4.8.7"; }\n' >"$WORK/core.cxx"
g++ -shared -fPIC -o "$qt4/lib/libQtCore.so" "$WORK/core.cxx" || fail "g++"
: >"$WORK/empty.cxx"
for m in QtGui QtNetwork QtXml; do
  g++ -shared -fPIC -o "$qt4/lib/lib$m.so" "$WORK/empty.cxx" || fail "g++"
done
cd "$WORK" || exit 1
QTDIR=$qt4 project_configure_dir "$SRC" with-qt4 -DCASE=qt4
check "qt4" "TRUE TRUE $qt4/bin/qmake 4.8.7 4 8 7" \
  "$(value QT4_FOUND) $(value Qt4_FOUND) $(value QT_QMAKE_EXECUTABLE) $(value QTVERSION) $(value QT_VERSION_MAJOR) $(value QT_VERSION_MINOR) $(value QT_VERSION_PATCH)"
check "qt4 folders" "$qt4/include $qt4/lib $qt4/bin" \
  "$(value QT_INCLUDE_DIR) $(value QT_LIBRARY_DIR) $(value QT_BINARY_DIR)"
check "qt4 modules" "TRUE $qt4/include/QtCore $qt4/lib/libQtCore.so TRUE" \
  "$(value QT_QTCORE_FOUND) $(value QT_QTCORE_INCLUDE_DIR) $(value QT_QTCORE_LIBRARY) $(value QT_QTGUI_FOUND)"
check "qt4 lists" "$qt4/include;$qt4/include/QtCore;$qt4/include/QtGui $qt4/lib/libQtGui.so;$qt4/lib/libQtCore.so" \
  "$(value QT_INCLUDES) $(value QT_LIBRARIES)"
check "qt4 tools" "$qt4/bin/moc $qt4/bin/rcc" "$(value QT_MOC_EXECUTABLE) $(value QT_RCC_EXECUTABLE)"
grep -q "^-- Found Qt4: $qt4/bin/qmake (version 4.8.7)$" configure.log || fail "qt4: $(cat configure.log)"
project_make
check "qt4 program" "Qt 4.8.7" "$(./version)"

# The modules asked for, QtCore last; one that is missing; a newer Qt.
QTDIR=$qt4 project_configure_dir "$SRC" with-qt4-network -DCASE=qt4 -DQT4_COMPONENTS="QtCore;QtNetwork"
check "qt4 network" "$qt4/lib/libQtNetwork.so;$qt4/lib/libQtCore.so" "$(value QT_LIBRARIES)"
QTDIR=$qt4 project_configure_dir "$SRC" with-qt4-sql -DCASE=qt4 -DQT4_COMPONENTS="QtCore;QtSql"
grep -qx -- "-- Could not find Qt4 (missing: QT_QTSQL_LIBRARY QT_QTSQL_INCLUDE_DIR)" configure.log ||
  fail "qt4 sql: $(cat configure.log)"
QTDIR=$qt4 project_configure_dir "$SRC" with-qt4-newer -DCASE=qt4 -DQT4_VERSION=4.9
grep -qx -- "-- Could not find Qt4: version 4.8.7 found, 4.9 or newer requested" configure.log ||
  fail "qt4 newer: $(cat configure.log)"
# A module's name in any case is that module; a component that is no
# module of Qt 4 is a part not found.
QTDIR=$qt4 project_configure_dir "$SRC" with-qt4-xml -DCASE=qt4 -DQT4_VERSION=4.6.1 \
  -DQT4_COMPONENTS="QtCore;QtGui;QtXML"
check "qt4 xml" "TRUE TRUE $qt4/lib/libQtXml.so;$qt4/lib/libQtGui.so;$qt4/lib/libQtCore.so" \
  "$(value QT4_FOUND) $(value QT_QTXML_FOUND) $(value QT_LIBRARIES)"
QTDIR=$qt4 project_configure_dir "$SRC" qt4-bad -DCASE=qt4 -DQT4_COMPONENTS="QtCore;QtNope"
check "qt4 bad" "FALSE [] -- Could not find Qt4 (missing: Qt4_QtNope_FOUND)" \
  "$(value QT4_FOUND) [$(value QT_LIBRARIES)] $(grep '^-- Could not' configure.log)"
grep -q '^-- Qt4 has no component QtNope (its components: QtCore, QtGui, ' configure.log ||
  fail "qt4 bad: $(cat configure.log)"

# A Qt 3 with threads: its moc speaks on the error output.
qt3=$WORK/qt3
mkdir -p "$qt3/bin" "$qt3/include" "$qt3/lib" || exit 1
: >"$qt3/include/qt.h"
printf '#define QT_VERSION_STR   "3.3.8"\n' >"$qt3/include/qglobal.h"
g++ -shared -fPIC -o "$qt3/lib/libqt-mt.so" "$WORK/empty.cxx" || fail "g++"
printf '#!/bin/sh\necho "Qt Meta Object Compiler version 26 (Qt 3.3.8)" >&2\n' >"$qt3/bin/moc"
printf '#!/bin/sh\necho "User Interface Compiler for Qt version 3.3.8"\n' >"$qt3/bin/uic"
chmod +x "$qt3"/bin/*
QTDIR=$qt3 project_configure_dir "$SRC" with-qt3 -DCASE=qt3
check "qt3" "TRUE $qt3/include $qt3/lib/libqt-mt.so $qt3/lib/libqt-mt.so -DQT_THREAD_SUPPORT 3.3.8" \
  "$(value QT3_FOUND) $(value QT_INCLUDE_DIR) $(value QT_QT_LIBRARY) $(value QT_LIBRARIES) $(value QT_DEFINITIONS) $(value QT_VERSION_STRING)"
check "qt3 tools" "$qt3/bin/moc $qt3/bin/uic TRUE TRUE" \
  "$(value QT_MOC_EXECUTABLE) $(value QT_UIC_EXECUTABLE) $(value QT_WRAP_CPP) $(value QT_WRAP_UI)"
exit 0
