# The NSIS generator: its makensis checks and the script text through a
# fake makensis first on PATH, then installers compiled by the real one.
. "$SRC/../lib/kesto.sh"
kesto_root
T=$WORK/pkg/_Kesto_Packages/NSIS
mkdir -p tree/bin tree/share/doc fake
printf 'MZ\n' >tree/bin/app.exe
printf 'doc\n' >tree/share/doc/index.html
# The fake prints $WORK/version (exit status in $WORK/version-rc), keeps
# the script it is given and writes the installer the script names.
cat >fake/makensis <<SH
#!/bin/sh
if [ "\$1" = -VERSION ]; then
  cat "$WORK/version"
  exit \$(cat "$WORK/version-rc")
fi
cp "\$1" "$WORK/got.nsi"
out=\$(sed -n 's/^ *OutFile "\(.*\)"\$/\1/p' "\$1")
printf 'MZ fake' >"\$out"
exit \$(cat "$WORK/run-rc" 2>/dev/null || echo 0)
SH
chmod 755 fake/makensis
FAKE_PATH=$WORK/fake:$PATH
nsis() { PATH=$FAKE_PATH kesto_run --config "$1" -G NSIS; }
echo 0 >version-rc

kesto_config cfg.plimo "$WORK/tree" </dev/null
# version output|exit status|expected standard error
while IFS='|' read -r version vrc want; do
  printf '%s\n' "$version" >version
  echo "$vrc" >version-rc
  rm -rf pkg
  nsis cfg.plimo
  if [ -z "$want" ]; then
    [ "$rc" = 0 ] || fail "$version: $(cat err)"
    continue
  fi
  [ "$rc" = 1 ] || fail "$version: exit $rc"
  [ "$(head -n 1 err)" = "Kesto Error: $want" ] || fail "$version: $(cat err)"
done <<TABLE
v3.08-3+deb12u1|0|
v2.46|0|
MakeNSIS v3.0 - Copyright|0|
v2.08|0|Kesto requires NSIS Version 2.09 or greater. NSIS found on the system was: 2.08
v3.08|1|Problem checking NSIS version with command: "$WORK/fake/makensis" -VERSION
no version here|0|Problem checking NSIS version with command: "$WORK/fake/makensis" -VERSION
TABLE
# Before the run names its top-level directory the log of the version check
# goes to the package directory.
printf '%s\n' '# Run command: "'"$WORK"'/fake/makensis" -VERSION' '# Output:' 'no version here' '' |
  diff - pkg/NSISOutput.log || fail "version log"
grep -qx "Please check $WORK/pkg/NSISOutput.log for errors" err || fail "version log message: $(cat err)"
printf 'v3.08\n' >version
echo 0 >version-rc

# No makensis on PATH.
PATH=/nonexistent kesto_run --config cfg.plimo -G NSIS
grep -qx 'Kesto Error: Cannot find NSIS compiler makensis: likely it is not installed, or not in your PATH' err ||
  fail "no makensis: $(cat err)"

# The script text of a plain installer.
kesto_config text.plimo "$WORK/tree" <<CFG
set(KESTO_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(KESTO_PACKAGE_EXECUTABLES "app;App Name;tool;Tool")
set(KESTO_CREATE_DESKTOP_LINKS "app;Tool;nothing")
set(KESTO_NSIS_MENU_LINKS "doc/index.html;Manual;https://example.org/x;Home;HTTP://example.org;Shout;mailto:me@example.org;Mail")
set("KESTO_CREATE_DESKTOP_LINK_Home" OFF)
set(KESTO_NSIS_MUI_UNIICON "/usr/share/nsis/Contrib/Graphics/Icons/modern-uninstall.ico")
set(KESTO_NSIS_MUI_FINISHPAGE_RUN "app.exe")
set(KESTO_NSIS_DELETE_DIRECTORIES "")
CFG
nsis text.plimo
[ "$rc" = 0 ] || fail "text: $(cat err)"
[ "$(grep -c 'KESTO_INCLUDE_TOPLEVEL_DIRECTORY' err)" = 1 ] || fail "warning: $(cat err)"
grep -qx 'Kesto Warning: NSIS Generator cannot work with KESTO_INCLUDE_TOPLEVEL_DIRECTORY. This option will be ignored.' err ||
  fail "warning text: $(cat err)"
[ "$(head -c 2 pkg/demo-1.0.exe)" = MZ ] || fail "installer not copied out"
# Without the top-level directory: the staged tree itself is installed.
grep -qxF '  !define INST_DIR "'"$T"'/demo-1.0"' got.nsi || fail "INST_DIR: $(grep INST_DIR got.nsi)"
grep -qxF '  OutFile "'"$T"'/demo-1.0.exe"' got.nsi || fail "OutFile"
grep -qxF '  File /r "${INST_DIR}\*.*"' got.nsi || fail "full install"
grep -q '@KESTO_\|@ZIP' got.nsi && fail "unconfigured keys: $(grep '@' got.nsi)"
[ -f $T/NSIS.InstallOptions.ini ] && grep -qx 'Text=Create demo desktop shortcuts' $T/NSIS.InstallOptions.ini ||
  fail "options file"
grep -E '^  (Delete|RMDir) "\$INSTDIR\\(bin|share)' got.nsi >lists
cat >want <<'NSI'
  Delete "$INSTDIR\bin\app.exe"
  Delete "$INSTDIR\share\doc\index.html"
  RMDir "$INSTDIR\bin"
  RMDir "$INSTDIR\share\doc"
  RMDir "$INSTDIR\share"
NSI
# Files in the order found, directories inner before outer.
sort want >want.sorted && sort lists | diff - want.sorted >/dev/null || fail "delete lists"
[ "$(grep -n 'share\\doc"$' lists | cut -d: -f1)" -lt "$(grep -n 'RMDir "$INSTDIR\\share"$' lists | cut -d: -f1)" ] ||
  fail "RMDir order: $(cat lists)"
sed -n '/MUI_STARTMENU_WRITE_BEGIN/,/MUI_STARTMENU_WRITE_END/p' got.nsi | sed '1,3d;$d' >create
cat >want <<'NSI'
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\App Name.lnk" "$INSTDIR\bin\app.exe"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    CreateShortCut "$DESKTOP\App Name.lnk" "$INSTDIR\bin\app.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Tool.lnk" "$INSTDIR\bin\tool.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Manual.lnk" "$INSTDIR\doc\index.html"
  WriteINIStr "$SMPROGRAMS\$STARTMENU_FOLDER\Home.url" "InternetShortcut" "URL" "https://example.org/x"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    CreateShortCut "$DESKTOP\Home.lnk" "$INSTDIR\https://example.org/x"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Shout.lnk" "$INSTDIR\HTTP:\\example.org"
  WriteINIStr "$SMPROGRAMS\$STARTMENU_FOLDER\Mail.url" "InternetShortcut" "URL" "mailto:me@example.org"

NSI
diff want create || fail "create icons"
sed -n '/MUI_STARTMENU_GETFOLDER/,$p' got.nsi | sed -n '/App Name.lnk/,/^$/p' >remove
cat >want <<'NSI'
  Delete "$SMPROGRAMS\$MUI_TEMP\App Name.lnk"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    Delete "$DESKTOP\App Name.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Tool.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Manual.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Home.url"
  StrCmp "$INSTALL_DESKTOP" "1" 0 +2
    Delete "$DESKTOP\Home.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Shout.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Mail.url"

NSI
diff want remove || fail "delete icons"
grep -qxF '!define MUI_UNICON "/usr/share/nsis/Contrib/Graphics/Icons/modern-uninstall.ico"' got.nsi && ! grep -q 'MUI_ICON ' got.nsi || fail "icon code"
grep -qxF '!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\app.exe"' got.nsi || fail "finish page"
grep -qx '!define KESTO_USES_DOWNLOAD\|!insertmacro MUI_PAGE_COMPONENTS' got.nsi && fail "component text without components"

# Configured texts win; an empty one is replaced.
kesto_config own.plimo "$WORK/tree" <<CFG
set(KESTO_NSIS_DELETE_FILES "  Delete \\"\\\$INSTDIR\\\\mine\\"")
set(KESTO_NSIS_DELETE_DIRECTORIES "")
set(KESTO_NSIS_DEFINES "!define MINE")
CFG
nsis own.plimo
grep -qxF '  Delete "$INSTDIR\mine"' got.nsi && ! grep -qF 'Delete "$INSTDIR\bin' got.nsi || fail "own delete list"
grep -qxF '  RMDir "$INSTDIR\share"' got.nsi && grep -qx '!define MINE' got.nsi || fail "defaults"

# Odd lists.
kesto_config odd.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_EXECUTABLES "app;App;tool")
CFG
nsis odd.plimo
[ "$rc" = 1 ] || fail "odd executables: exit $rc"
[ "$(head -n 2 err)" = "Kesto Error: KESTO_PACKAGE_EXECUTABLES should contain pairs of <executable> and <icon name>.
Kesto Error: Cannot initialize the generator NSIS" ] || fail "odd executables: $(cat err)"
kesto_config odd.plimo "$WORK/tree" <<CFG
set(KESTO_NSIS_MENU_LINKS "doc/index.html;Manual;lonely")
CFG
nsis odd.plimo
[ "$rc" = 1 ] || fail "odd menu links: exit $rc"
[ "$(head -n 2 err)" = "Kesto Error: KESTO_NSIS_MENU_LINKS should contain pairs of <shortcut target> and <shortcut label>.
Kesto Error: Cannot initialize the generator NSIS" ] || fail "odd menu links: $(cat err)"

# A failing compiler run: its log in the top-level directory.
echo 2 >run-rc
nsis cfg.plimo
[ "$rc" = 1 ] || fail "failing makensis: exit $rc"
cmd="\"$WORK/fake/makensis\" \"$T/project.nsi\""
[ "$(head -n 2 err)" = "Kesto Error: Problem running NSIS command: $cmd
Please check $T/NSISOutput.log for errors" ] || fail "failing makensis: $(cat err)"
[ "$(head -n 2 $T/NSISOutput.log)" = "# Run command: $cmd
# Output:" ] || fail "NSISOutput.log"
rm run-rc

# The zip module of downloaded components; a value set before stays.
cat >zip.plimo <<'SCRIPT'
include("${PLIMO_ROOT}/Modules/KestoZIP.plimo")
message("${ZIP_EXECUTABLE}|${KESTO_ZIP_COMMAND}|${KESTO_ZIP_NEED_QUOTES}")
SCRIPT
"$PLIMO_BIN/plimo" -P zip.plimo >out 2>&1 || fail "KestoZIP.plimo: $(cat out)"
if zip=$(command -v zip); then
  [ "$(cat out)" = "$zip|\"$zip\" -r \"<ARCHIVE>\" . -i@<FILELIST>|OFF" ] || fail "KestoZIP.plimo: $(cat out)"
fi
PATH=/nonexistent "$PLIMO_BIN/plimo" -DZIP_EXECUTABLE=/my/zip -P zip.plimo >out 2>&1
[ "$(cat out)" = '/my/zip|"/my/zip" -r "<ARCHIVE>" . -i@<FILELIST>|OFF' ] || fail "KestoZIP.plimo with a zip: $(cat out)"

# The real compiler: a plain installer, and the download function of the
# template with its checks.
command -v makensis >/dev/null 2>&1 || { echo "SKIP: no makensis"; exit 77; }
rm -rf pkg
kesto_run --config text.plimo -G NSIS
[ "$rc" = 0 ] || fail "makensis: $(cat err) $(tail -n 5 $T/NSISOutput.log 2>/dev/null)"
[ "$(head -c 2 pkg/demo-1.0.exe)" = MZ ] && [ "$(stat -c %s pkg/demo-1.0.exe)" -gt 20000 ] || fail "installer"
kesto_config dl.plimo "$WORK/tree" <<CFG
set(KESTO_NSIS_DEFINES "!define KESTO_USES_DOWNLOAD\n!define KESTO_NSIS_ADD_REMOVE")
set(KESTO_NSIS_DOWNLOAD_URL "https://downloads.example.org/demo")
CFG
kesto_run --config dl.plimo -G NSIS
[ "$rc" = 0 ] || fail "download function: $(cat err) $(tail -n 5 $T/NSISOutput.log 2>/dev/null)"
kesto_config nourl.plimo "$WORK/tree" <<CFG
set(KESTO_NSIS_DEFINES "!define KESTO_USES_DOWNLOAD")
CFG
kesto_run --config nourl.plimo -G NSIS
[ "$rc" = 1 ] && grep -q 'KESTO_NSIS_DOWNLOAD_URL must name the https:// address' $T/NSISOutput.log ||
  fail "no download address: $(cat err)"

# A package name that would close the script's strings and lines and add
# a statement running a shell command: the installer gets that very name
# and nothing runs.  A vendor with a line break stays on its line.
nl='
'
for name in "x\"$nl!system \"touch INJ\"$nl!define Z\"" 'a "b" $c'; do
  kesto_run --config text.plimo -G NSIS -D "KESTO_PACKAGE_FILE_NAME=$name" \
    -D "KESTO_PACKAGE_VENDOR=v$nl!system \"touch INJ\""
  [ "$rc" = 0 ] || fail "$name: $(cat err) $(tail -n 5 $T/NSISOutput.log 2>/dev/null)"
  [ "$(head -c 2 "pkg/$name.exe")" = MZ ] || fail "$name: no installer: $(ls pkg)"
  [ -z "$(find "$WORK" -name INJ)" ] || fail "$name: a command ran"
done

# Shortcut and icon values of the same kind: one with a line break is
# refused by its variable's name, one with quotes stays inside its strings.
inj="x\"$nl!system \"touch INJ\"$nl!define Z\""
for option in "KESTO_PACKAGE_EXECUTABLES=app;$inj" "KESTO_PACKAGE_EXECUTABLES=$inj;App" \
  "KESTO_NSIS_EXECUTABLES_DIRECTORY=$inj" "KESTO_NSIS_MENU_LINKS=$inj;Manual" \
  "KESTO_NSIS_MENU_LINKS=https://example.org/$inj;Home" "KESTO_NSIS_MUI_ICON=$inj" \
  "KESTO_NSIS_MUI_FINISHPAGE_RUN=$inj"; do
  name=${option%%=*}
  kesto_run --config text.plimo -G NSIS -D "$option"
  [ "$rc" = 1 ] || fail "$name: exit $rc"
  grep -qxF "Kesto Error: $name holds a line break: the installer script takes this value on one line" err ||
    fail "$name: $(cat err)"
  [ -z "$(find "$WORK" -name INJ)" ] || fail "$name: a command ran"
done
mkdir 'q"icons"' && cp /usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico 'q"icons"/app.ico'
kesto_run --config text.plimo -G NSIS -D 'KESTO_PACKAGE_EXECUTABLES=app;Say "hi" $0' \
  -D 'KESTO_NSIS_MENU_LINKS=doc/"x".html;Read "me";https://example.org/"q";Home "page"' \
  -D "KESTO_NSIS_MUI_ICON=$WORK/q\"icons\"/app.ico"
[ "$rc" = 0 ] || fail "quoted shortcuts: $(cat err) $(tail -n 5 $T/NSISOutput.log 2>/dev/null)"
while IFS= read -r line; do
  grep -qxF "$line" $T/project.nsi || fail "quoted shortcuts: no line $line"
done <<'NSI'
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Say $\"hi$\" $0.lnk" "$INSTDIR\bin\app.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Read $\"me$\".lnk" "$INSTDIR\doc\$\"x$\".html"
  WriteINIStr "$SMPROGRAMS\$STARTMENU_FOLDER\Home $\"page$\".url" "InternetShortcut" "URL" "https://example.org/$\"q$\""
  Delete "$SMPROGRAMS\$MUI_TEMP\Home $\"page$\".url"
NSI
grep -qxF "!define MUI_ICON \"$WORK/q\$\\\"icons\$\\\"/app.ico\"" $T/project.nsi || fail "quoted icon"

# Staged names of the same kind: their Delete and RMDir lines keep them
# inside the strings, and a "$" in a name is no variable.
odd="x\"$nl!system \"touch INJ\"$nl!define Z\""
mkdir -p "names/$odd" && printf 'x\n' >"names/$odd/$odd" && printf 'j\n' >'names/Foo$1.class'
kesto_config names.plimo "$WORK/names" </dev/null
kesto_run --config names.plimo -G NSIS
[ "$rc" = 0 ] || fail "staged names: $(cat err) $(tail -n 5 $T/NSISOutput.log 2>/dev/null)"
[ "$(head -c 2 pkg/demo-1.0.exe)" = MZ ] || fail "staged names: no installer"
[ -z "$(find "$WORK" -name INJ)" ] || fail "staged names: a command ran"
q='x$\"$\n!system $\"touch INJ$\"$\n!define Z$\"'
for line in "  Delete \"\$INSTDIR\\$q\\$q\"" "  RMDir \"\$INSTDIR\\$q\"" '  Delete "$INSTDIR\Foo$$1.class"'; do
  grep -qxF "$line" $T/project.nsi || fail "staged names: no line $line"
done
exit 0
