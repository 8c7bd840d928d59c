# The RPM generator: what it hands to a stand-in module script and its
# failures, then packages built by the real module script and rpmbuild.
. "$SRC/../lib/kesto.sh"
kesto_root
T=$WORK/pkg/_Kesto_Packages/RPM
kesto_tree tree
mkdir -p "tree/share/my docs"
printf 'odd\n' >"tree/share/my docs/100%.txt"

# The stand-in records the options and writes a package.
mkdir mods
cat >mods/KestoRPM.plimo <<'SCRIPT'
file(APPEND "${KESTO_PACKAGE_DIRECTORY}/../seen" "[${KESTO_RPM_PACKAGE_COMPONENT}] ${KESTO_PACKAGING_INSTALL_PREFIX} ${KESTO_SET_DESTDIR} ${KESTO_TEMPORARY_PACKAGE_FILE_NAME}\n")
file(WRITE "${KESTO_TEMPORARY_PACKAGE_FILE_NAME}" "rpm\n")
set(RPMBUILD_EXECUTABLE "${FOUND}")
SCRIPT
kesto_config stand.plimo "$WORK/tree" <<CFG
set(KESTO_MODULE_PATH "$WORK/mods")
set(FOUND /usr/bin/rpmbuild)
CFG
kesto_run --config stand.plimo -G RPM
[ "$rc" = 0 ] || fail "stand-in: $(cat err)"
[ "$(kesto_norm seen)" = "[] /usr I_ON <WORK>/pkg/_Kesto_Packages/RPM/demo-1.0.rpm" ] || fail "options: $(cat seen)"
[ "$(cat pkg/demo-1.0.rpm)" = rpm ] || fail "package not copied out"
# A configured DESTDIR switch and prefix stay.
rm seen
{ cat stand.plimo; echo 'set(KESTO_SET_DESTDIR ON)'; echo 'set(KESTO_PACKAGING_INSTALL_PREFIX /opt/demo)'; } >on.plimo
kesto_run --config on.plimo -G RPM
[ "$(cut -d' ' -f2,3 seen)" = "/opt/demo ON" ] || fail "configured options: $(cat seen)"

# rpmbuild not found, even when the script reports success.
{ cat stand.plimo; echo 'set(FOUND RPMBUILD_EXECUTABLE-NOTFOUND)'; } >nf.plimo
kesto_run --config nf.plimo -G RPM
[ "$rc" = 1 ] || fail "not found: exit $rc"
[ "$(head -n 1 err)" = "Kesto Error: Cannot find rpmbuild" ] || fail "not found: $(cat err)"
printf 'file(WRITE\n' >mods/KestoRPM.plimo
kesto_run --config stand.plimo -G RPM
[ "$rc" = 1 ] || fail "broken script: exit $rc"
grep -qx 'Kesto Error: Error while execution KestoRPM.plimo' err || fail "broken script: $(cat err)"

command -v rpmbuild >/dev/null 2>&1 && command -v rpm >/dev/null 2>&1 || { echo "SKIP: no rpmbuild"; exit 77; }

# The real module script: the files, the fields, the scripts and the
# staged tree kept.  The scripts the project gives are each in its
# section as written, run by the program of its "#!" line, else by
# /bin/sh; a macro or a section's name in them stays text (a line that
# begins with "%" gets a blank in front), and an empty file gives none.
printf '#!/bin/sh -e\necho "pre 100%% $1" `date +%%Y` %%{name}\n%%post\n%%{lua:os.execute("touch MARK")}\n' >pre.sh
printf 'echo post' >post.sh
: >preun.sh
printf '#!/usr/bin/env bash\necho postun\n' >postun.sh
printf 'Demo tools\nThey do 100%% of the work.\n' >desc.txt
kesto_config real.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_DESCRIPTION_FILE "$WORK/desc.txt")
set(KESTO_RPM_PACKAGE_LICENSE "MIT")
set(KESTO_RPM_PACKAGE_REQUIRES "sh")
set(KESTO_RPM_PRE_INSTALL_SCRIPT_FILE "$WORK/pre.sh")
set(KESTO_RPM_POST_INSTALL_SCRIPT_FILE "$WORK/post.sh")
set(KESTO_RPM_PRE_UNINSTALL_SCRIPT_FILE "$WORK/preun.sh")
set(KESTO_RPM_POST_UNINSTALL_SCRIPT_FILE "$WORK/postun.sh")
CFG
kesto_run --config real.plimo -G RPM
[ "$rc" = 0 ] || fail "rpmbuild: $(cat err) $(cat $T/rpmbuild-*.log 2>/dev/null | tail -n 20)"
rpm -qpl pkg/demo-1.0.rpm 2>/dev/null | sort >list
printf '%s\n' /bin/tool "/share/my docs/100%.txt" /share/doc/readme.txt | sort | diff - list || fail "files"
[ "$(rpm -qp --qf '%{NAME} %{VERSION}-%{RELEASE} %{LICENSE} %{SUMMARY}' pkg/demo-1.0.rpm 2>/dev/null)" = "demo 1.0-1 MIT Demo tools" ] ||
  fail "fields: $(rpm -qpi pkg/demo-1.0.rpm 2>&1)"
rpm -qp --qf '%{DESCRIPTION}' pkg/demo-1.0.rpm 2>/dev/null | grep -qx 'They do 100% of the work.' || fail "description"
rpm -qpR pkg/demo-1.0.rpm 2>/dev/null | grep -qx 'sh' || fail "requires: $(rpm -qpR pkg/demo-1.0.rpm 2>&1)"
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' pkg/demo-1.0.rpm 2>/dev/null | grep -qx -- '-rwxr-xr-x /bin/tool' ||
  fail "modes"
[ -x $T/demo-1.0/bin/tool ] || fail "the staged tree was removed"

rpm -qp --scripts pkg/demo-1.0.rpm >scripts 2>&1
cat >want <<'EOF'
preinstall scriptlet (using /bin/sh -e):
#!/bin/sh -e
echo "pre 100% $1" `date +%Y` %{name}
 %post
 %{lua:os.execute("touch MARK")}
postinstall scriptlet (using /bin/sh):
echo post
postuninstall scriptlet (using /usr/bin/env bash):
#!/usr/bin/env bash
echo postun
EOF
diff want scripts || fail "scripts"
[ -z "$(find "$WORK" -name MARK)" ] || fail "scripts: a macro ran"
# A script that cannot be read stops the package, named with its setting.
kesto_run --config real.plimo -G RPM -D "KESTO_RPM_PRE_UNINSTALL_SCRIPT_FILE=$WORK/none.sh"
[ "$rc" = 1 ] || fail "no script: exit $rc"
tr -s ' \n' '  ' <err | grep -qF "RPM package: KESTO_RPM_PRE_UNINSTALL_SCRIPT_FILE \"$WORK/none.sh\" is no file that can be read" ||
  fail "no script: $(cat err)"

# Staged names that rpmbuild would read as macros, word breaks, quotes,
# glob patterns or braces: the package holds exactly the staged names, and
# nothing of them ran.  Look-alikes of the patterns are staged beside them.
mkdir -p names/share/d names/share/m/usr names/"share/a|x}b"
: >names/"share/a|x}b/f"
while IFS= read -r name; do
  : >"names/share/$name"
done <<'NAMES'
p%(touch MARK).txt
m%{_bindir}.txt
m/usr/bin.txt
%{lua:os.execute("touch MARK")}
%dir %attr(777,root,root) x
semi;colon.txt
q"x y.txt
 two  blanks 
it's 100%
back\slash\*
a{x,y}b
ax
a{x}b
azx}b
b[1]*?
b1xx
d/é ü
NAMES
kesto_config names.plimo "$WORK/names" </dev/null
kesto_run --config names.plimo -G RPM
[ "$rc" = 0 ] || fail "names: $(cat err) $(tail -n 20 $T/rpmbuild-demo.log)"
(cd names && find . ! -type d | sed 's/^\.//') | LC_ALL=C sort >want
rpm -qpl pkg/demo-1.0.rpm 2>/dev/null | LC_ALL=C sort | diff want - || fail "names: the package's files"
[ -z "$(find "$WORK" -name MARK)" ] || fail "names: a macro ran"
# A package or component name holding a macro, which rpmbuild would
# expand in the name of the package file: refused by the variable's name
# before rpmbuild runs, and nothing of it ran.
macro_refused() { # WHAT VARIABLE VALUE
  [ "$rc" = 1 ] || fail "$1: exit $rc"
  tr -s ' \n' '  ' <err | grep -qF "RPM package: $2 \"$3\" holds a \"%\", which rpmbuild would expand as a macro in the name of the package file" ||
    fail "$1: $(cat err)"
  [ -z "$(find "$WORK" -name MARK)" ] || fail "$1: the macro ran"
  [ -z "$(find "$WORK" -name '*.rpm')" ] || fail "$1: packaged"
}
rm -f pkg/*.rpm
kesto_run --config real.plimo -G RPM -D "KESTO_PACKAGE_NAME=p%(touch MARK)"
macro_refused "package name" KESTO_RPM_PACKAGE_NAME "p%(touch MARK)"
kesto_run --config real.plimo -G RPM -D "KESTO_PACKAGE_VERSION=1.%{_bindir}"
macro_refused "version" KESTO_RPM_PACKAGE_VERSION "1.%{_bindir}"
# The spec file and the log keep of the name only its plain characters:
# a "/" leads them nowhere else.
kesto_run --config real.plimo -G RPM -D "KESTO_PACKAGE_NAME=x/../../../../evil"
[ "$rc" = 1 ] || fail "name with slashes: exit $rc"
[ -f "$T/rpm/SPECS/x_.._.._.._.._evil.spec" ] && [ -f "$T/rpmbuild-x_.._.._.._.._evil.log" ] &&
  [ -z "$(find "$WORK" -name 'evil*')" ] || fail "name with slashes: $(find "$WORK" -name '*evil*')"
mkdir -p proj proj-build
printf 'x\n' >proj/f.txt
cat >proj/PlimoLists.txt <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(demo NONE)
install(FILES f.txt DESTINATION share COMPONENT "%(touch MARK)")
set(KESTO_GENERATOR RPM)
set(KESTO_RPM_COMPONENT_INSTALL ON)
set(KESTO_PACKAGE_VERSION 1.0)
include(Kesto)
LISTS
cd proj-build || exit 1
"$PLIMO_BIN/plimo" ../proj >configure.log 2>&1 || fail "configure: $(cat configure.log)"
kesto_run
cd "$WORK" || exit 1
mv proj-build/err err
macro_refused "component name" KESTO_RPM_PACKAGE_COMPONENT "%(touch MARK)"

# A name rpm cannot hold is refused by name before rpmbuild runs.
while IFS='|' read -r name shown reason; do
  rm -rf bad && mkdir -p bad/share && : >"bad/share/$(printf "$name")"
  kesto_config bad.plimo "$WORK/bad" </dev/null
  kesto_run --config bad.plimo -G RPM
  [ "$rc" = 1 ] || fail "$shown: exit $rc"
  grep -qxF "Kesto Error: Cannot package \"/share/$shown\": rpm takes $reason" err || fail "$shown: $(cat err)"
  [ -e $T/rpmbuild-demo.log ] && fail "$shown: rpmbuild ran"
done <<'BAD'
nl\nx|nl\x0Ax|no control characters in file names
esc\033[1m|esc\x1B[1m|no control characters in file names
del\177|del\x7F|no control characters in file names
latin\351|latin\xE9|only UTF-8 file names
BAD

# Package names that the shell would read as syntax, and text lines that
# rpmbuild would read as the start of a script: the package holds the
# files, the description its lines, and nothing of them ran.
printf 'Demo tools\n%%build\ntouch INJ\n' >desc.txt
kesto_config hostile.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_DESCRIPTION_FILE "$WORK/desc.txt")
set(KESTO_RPM_PACKAGE_VENDOR "me
%build
touch INJ")
CFG
while IFS= read -r name; do
  rm -f "pkg/$name.rpm"
  kesto_run --config hostile.plimo -G RPM -D "KESTO_PACKAGE_FILE_NAME=$name"
  [ "$rc" = 0 ] || fail "$name: $(cat err) $(tail -n 20 "$T/rpmbuild-demo.log")"
  # rpm reads quotes in the names of its arguments.
  cp "pkg/$name.rpm" query.rpm || fail "$name: no package"
  [ "$(rpm -qpl query.rpm 2>/dev/null | grep -c /)" = 3 ] || fail "$name: files"
  [ "$(rpm -qp --qf '%{VENDOR}' query.rpm 2>/dev/null)" = "me %build touch INJ" ] || fail "$name: vendor"
  rpm -qp --qf '%{DESCRIPTION}' query.rpm 2>/dev/null | grep -qx ' %build' || fail "$name: description"
  [ -z "$(find "$WORK" -name INJ)" ] || fail "$name: a command ran"
done <<'NAMES'
$(touch INJ)-1.0
say "hi" it's-1.0
tick`touch INJ`-1.0
NAMES

# Package directories whose names rpmbuild would read as macros and its
# scripts as shell syntax: rpmbuild works through a link in a private
# directory, which is gone afterwards.
mkdir tmp
while IFS= read -r dir; do
  TMPDIR=$WORK/tmp kesto_run --config real.plimo -G RPM -D "KESTO_PACKAGE_DIRECTORY=$WORK/$dir"
  [ "$rc" = 0 ] || fail "$dir: $(cat err) $(tail -n 20 "$WORK/$dir/_Kesto_Packages/RPM/rpmbuild-demo.log")"
  cp "$WORK/$dir/demo-1.0.rpm" query.rpm || fail "$dir: no package"
  [ "$(rpm -qpl query.rpm 2>/dev/null | grep -c /)" = 3 ] || fail "$dir: files"
  [ -z "$(find "$WORK" -name INJ)" ] || fail "$dir: a command ran"
  [ -z "$(ls -A tmp)" ] || fail "$dir: left in TMPDIR: $(ls -A tmp)"
done <<'DIRS'
it's 100% of $HOME
x$(touch INJ)`touch INJ`"q"%{_arch}[1]
DIRS
# A temporary directory that would need the same is refused by name.
mkdir "tmp'x"
TMPDIR="$WORK/tmp'x" kesto_run --config real.plimo -G RPM -D "KESTO_PACKAGE_DIRECTORY=$WORK/it's"
[ "$rc" = 1 ] || fail "quoted TMPDIR: exit $rc"
tr -s ' \n' '  ' <err | grep -qF "rpmbuild cannot work in $WORK/tmp'x/kesto-rpm." || fail "quoted TMPDIR: $(cat err)"
tr -s ' \n' '  ' <err | grep -qF "the character \"'\" of its name" || fail "quoted TMPDIR: $(cat err)"
[ -z "$(ls -A "tmp'x")" ] || fail "quoted TMPDIR: left $(ls -A "tmp'x")"

# One component as the generator hands it over: the package's name tells.
comp=$WORK/comp
mkdir -p "$comp/runtime/usr/bin"
printf 'x\n' >"$comp/runtime/usr/bin/run"
"$PLIMO_BIN/plimo" -DKESTO_PACKAGE_NAME=demo -DKESTO_PACKAGE_VERSION=2.0 \
  -DKESTO_PACKAGE_DESCRIPTION=d -DKESTO_RPM_PACKAGE_COMPONENT=runtime -DKESTO_RPM_FILE_LIST=/usr/bin/run \
  "-DKESTO_TOPLEVEL_DIRECTORY=$comp" "-DKESTO_TEMPORARY_DIRECTORY=$comp/runtime" \
  "-DKESTO_TEMPORARY_PACKAGE_FILE_NAME=$comp/demo-2.0-runtime.rpm" \
  -P "$PLIMO_ROOT/Modules/KestoRPM.plimo" >out 2>&1 || fail "component script: $(cat out)"
[ "$(rpm -qp --qf '%{NAME}' "$comp/demo-2.0-runtime.rpm" 2>/dev/null)" = demo-runtime ] || fail "component name"
[ "$(rpm -qpl "$comp/demo-2.0-runtime.rpm" 2>/dev/null)" = /usr/bin/run ] || fail "component files"

# A failing rpmbuild is a fatal error of the script that gives rpmbuild's
# reason and its log.
"$PLIMO_BIN/plimo" -DKESTO_PACKAGE_NAME=demo -DKESTO_PACKAGE_VERSION=2-0 \
  -DKESTO_PACKAGE_DESCRIPTION=d -DKESTO_RPM_FILE_LIST=/usr/bin/run "-DKESTO_TOPLEVEL_DIRECTORY=$comp" \
  "-DKESTO_TEMPORARY_DIRECTORY=$comp/runtime" "-DKESTO_TEMPORARY_PACKAGE_FILE_NAME=$comp/bad.rpm" \
  -P "$PLIMO_ROOT/Modules/KestoRPM.plimo" >out 2>&1 && fail "a bad version packaged"
tr -s ' \n' '  ' <out >joined
grep -qF "Problem running rpmbuild on $comp/rpm/SPECS/demo.spec: error: line " joined &&
  grep -qF "Illegal char '-' (0x2d) in: Version: 2-0 Please check $comp/rpmbuild-demo.log for errors" joined &&
  [ -s "$comp/rpmbuild-demo.log" ] || fail "rpmbuild failure: $(cat out)"
[ -e "$comp/bad.rpm" ] && fail "package after a failure"
exit 0
