# The Debian generator against the real tools: the control text, the
# checksums, the members and their headers, the data entries, extra control
# files, the versions dpkg refuses and the failures of its child commands.
. "$SRC/../lib/kesto.sh"
. "$SRC/../lib/dpkg.sh"
for tool in dpkg dpkg-deb dpkg-gencontrol ar md5sum tar; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
kesto_root
T=$WORK/pkg/_Kesto_Packages/DEB
M=$T/DebMembers
kesto_tree tree
# Staged names that used to meet the generated members, and a top-level
# directory "x " whose entry, split at the blank, named "./x" and "/etc".
printf 'mine\n' >tree/control
printf 'mine too\n' >tree/md5sums
mkdir -p "tree/x /etc"
printf 'x\n' >"tree/x /etc/f"

# Without a summary the synopsis is the description file's first line,
# unescaped.
printf 'Demo & tools\nIt packs a tool.\n\nAnd a readme.\n' >desc.txt
kesto_config cfg.plimo "$WORK/tree" <<CFG
set(KESTO_PACKAGE_NAME DemoPkg)
set(KESTO_PACKAGE_DESCRIPTION_FILE "$WORK/desc.txt")
set(KESTO_PACKAGE_CONTACT "Dee Veloper <dee@example.org>")
set(KESTO_DEBIAN_PACKAGE_ARCHITECTURE all)
set(KESTO_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.3)")
set(KESTO_DEBIAN_PACKAGE_SUGGESTS "")
CFG
kesto_run --config cfg.plimo -G DEB
[ "$rc" = 0 ] || fail "DEB: $(cat err)"
deb=pkg/demo-1.0.deb
[ -f $deb ] || fail "no package"
size=$(dpkg_installed_size tree)
cat >want <<CTL
Package: demopkg
Version: 1.0
Section: devel
Priority: optional
Architecture: all
Depends: libc6 (>= 2.3)
Installed-Size: $size
Maintainer: Dee Veloper <dee@example.org>
Description: Demo & tools

CTL
dpkg-deb --ctrl-tarfile $deb | tar -xOf - ./control | diff want - || fail "control text"
dpkg-deb -I $deb >info || fail "dpkg-deb -I: $(cat info)"
grep -q '^ Package: demopkg$' info || fail "dpkg-deb -I: $(cat info)"
[ "$(dpkg-deb -f $deb Package Version)" = "Package: demopkg
Version: 1.0" ] || fail "dpkg-deb -f"

# Members in order; the debian-binary header byte for byte.
[ "$(ar t $deb | tr '\n' ' ')" = "debian-binary control.tar.gz data.tar.gz " ] || fail "members: $(ar t $deb)"
[ "$(head -c 8 $deb)" = '!<arch>' ] || fail "magic"
head -c 68 $deb | tail -c 60 | cut -c 1-16,29-59 >hdr
printf 'debian-binary   0     0     100644  4         `\n' | diff - hdr || fail "header: $(od -c hdr)"
[ "$(tail -c +69 $deb | head -c 4)" = "2.0" ] || fail "debian-binary text"

# The data archive: the staged tree as it is, the blank name one entry.
dpkg-deb -c $deb | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort >data
printf '%s\n' ./bin/ ./bin/tool ./control ./md5sums ./share/ ./share/doc/ ./share/doc/readme.txt \
  "./x /" "./x /etc/" "./x /etc/f" | sort | diff - data || fail "data entries"
mkdir x && dpkg-deb -x $deb x && [ "$(cat x/control)" = mine ] && [ "$(cat x/md5sums)" = "mine too" ] ||
  fail "staged control and md5sums files"

# md5sums: one line per staged file, relative to the staged tree.
(cd tree && md5sum bin/tool share/doc/readme.txt control md5sums "x /etc/f") | sort >want
dpkg-deb --ctrl-tarfile $deb | tar -xOf - ./md5sums | sort | diff want - || fail "md5sums"
[ -f "$T/demo-1.0/control" ] && [ "$(cat "$T/demo-1.0/control")" = mine ] || fail "staged tree changed"
[ -f $M/control ] && [ -f $M/data.tar.gz ] || fail "members not beside the tree"

# md5sums takes as few md5sum runs as command lines hold: 300 files of
# long names take two.  A path loses the packaging root in front only, also
# where it holds the root's path once more.
mkdir many
long=$(printf '%0200d' 0)
i=0
while [ $i -lt 300 ]; do
  printf '%d\n' $i >"many/$long.$i"
  i=$((i + 1))
done
mkdir -p "many/x$T/demo-1.0" && printf 'again\n' >"many/x$T/demo-1.0/f"
cat >count-plimo <<SH
#!/bin/sh
[ "\$2" = md5sum ] && echo run >>"$WORK/md5-runs"
exec "$PLIMO_BIN/plimo" "\$@"
SH
chmod 755 count-plimo
kesto_config many.plimo "$WORK/many" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(PLIMO_COMMAND "$WORK/count-plimo")
CFG
kesto_run --config many.plimo -G DEB
[ "$rc" = 0 ] || fail "many files: $(cat err)"
[ "$(wc -l <md5-runs)" = 2 ] || fail "md5sum runs: $(wc -l <md5-runs)"
(cd many && find . -type f | sed 's|^\./||' | xargs md5sum) | sort >want
dpkg-deb --ctrl-tarfile $deb | tar -xOf - ./md5sums | sort | diff want - >sums.diff ||
  fail "md5sums of many files: $(tail -n 2 sums.diff)"

# The summary is the synopsis; a description of several lines keeps its
# first line as the synopsis and the others, folded, as the extended text.
check_description() { # config-line expected-value
  kesto_config descr.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_DESCRIPTION_FILE "$WORK/desc.txt")
set(KESTO_PACKAGE_CONTACT me)
$1
CFG
  kesto_run --config descr.plimo -G DEB
  [ "$rc" = 0 ] || fail "description: $(cat err)"
  got=$(dpkg-deb -f $deb Description) || fail "dpkg-deb -f: $got"
  [ "$got" = "$2" ] || fail "description: got
$got
expected
$2"
  dpkg-deb -I $deb >info 2>&1 || fail "dpkg-deb -I: $(cat info)"
}
mkdir -p sized && : >sized/f
check_description 'set(KESTO_PACKAGE_DESCRIPTION_SUMMARY "Demo, the summary")' "Demo, the summary"
check_description "set(KESTO_DEBIAN_PACKAGE_DESCRIPTION \"Demo tools\\nThey pack.\\n\\n  - a list\\r\\nend\\n\")" "Demo tools
 They pack.
 .
   - a list
 end"
grep -qx ' Description: Demo tools' info && grep -qx '    - a list' info && grep -qx '  \.' info ||
  fail "dpkg-deb -I: $(cat info)"

# deb_refused CONFIG WHAT MESSAGE: the run fails with the error message
# and leaves no package.
deb_refused() {
  rm -f $deb
  kesto_run --config "$1" -G DEB
  [ "$rc" = 1 ] || fail "$2: exit $rc"
  grep -qxF "Kesto Error: $3" err || fail "$2: $(cat err)"
  [ "$(grep -v '^Kesto Error: Error when generating package: ' err | grep -c '^Kesto Error')" = 1 ] ||
    fail "$2: more than the one error: $(cat err)"
  [ -f $deb ] && fail "$2: packaged"
}

# A line break in a one-line field is refused by the variable's name; the
# relation fields fold theirs into continuation lines.  No line of a value
# starts a field of its own.
while IFS='|' read -r var label; do
  kesto_config lines.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set($var "x\nEssential: yes")
CFG
  deb_refused lines.plimo "$var" "$var holds more than one line: the $label field of a Debian package takes one"
done <<'TABLE'
KESTO_DEBIAN_PACKAGE_NAME|Package
KESTO_DEBIAN_PACKAGE_VERSION|Version
KESTO_DEBIAN_PACKAGE_SECTION|Section
KESTO_DEBIAN_PACKAGE_PRIORITY|Priority
KESTO_DEBIAN_PACKAGE_ARCHITECTURE|Architecture
KESTO_DEBIAN_PACKAGE_HOMEPAGE|Homepage
KESTO_DEBIAN_PACKAGE_MAINTAINER|Maintainer
TABLE
# A staged name with a line break would add a forged line to md5sums: it
# is refused by name.
mkdir -p nl/share
sum=d41d8cd98f00b204e9800998ecf8427e
: >"nl/share/nl
$sum  etc"
kesto_config nl.plimo "$WORK/nl" <<CFG
set(KESTO_PACKAGE_CONTACT me)
CFG
deb_refused nl.plimo "line break in a name" \
  "Cannot package \"/share/nl\\x0A$sum  etc\": dpkg takes no line break in a file name"

kesto_config lines.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_DEBIAN_PACKAGE_SECTION "devel\n")
set(KESTO_DEBIAN_PACKAGE_DEPENDS "libc6,\nEssential:yes")
CFG
kesto_run --config lines.plimo -G DEB
[ "$rc" = 0 ] || fail "folded Depends: $(cat err)"
dpkg-deb -f $deb >fields || fail "folded Depends: $(cat fields)"
grep -q '^Essential' fields && fail "a field was added: $(cat fields)"
grep -qx 'Section: devel' fields && grep -A1 -x 'Depends: libc6,' fields | grep -qx ' Essential:yes' ||
  fail "folded Depends: $(cat fields)"
kesto_config lines.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_DEBIAN_PACKAGE_CONFLICTS "libold,\n\n  libolder (<< 2)")
CFG
kesto_run --config lines.plimo -G DEB
[ "$rc" = 0 ] || fail "folded Conflicts: $(cat err)"
[ "$(dpkg-deb -f $deb Conflicts)" = "libold, libolder (<< 2)" ] && dpkg-deb -I $deb >info 2>&1 ||
  fail "folded Conflicts: $(dpkg-deb -I $deb 2>&1)"

# Installed-Size rounds each file up to whole kibibytes; the root directory
# takes one.
for pair in 0:1 1:2 1024:2 1025:3 2048:3 2049:4; do
  bytes=${pair%:*}
  rm -rf sized && mkdir sized
  head -c "$bytes" /dev/zero >sized/f
  kesto_config sized.plimo "$WORK/sized" </dev/null
  kesto_run --config sized.plimo -G DEB
  [ "$rc" = 0 ] || fail "$bytes bytes: $(cat err)"
  grep -qx "Installed-Size: ${pair#*:}" $M/control || fail "$bytes bytes: $(grep Installed $M/control)"
done
# The defaults of the module script; no contact is a warning only.
grep -qx 'Architecture: '"$(dpkg --print-architecture)" $M/control || fail "architecture"
grep -qx 'Maintainer: ' $M/control && grep -qx 'Description: A demo.' $M/control || fail "defaults: $(cat $M/control)"
grep -q 'KESTO_PACKAGE_CONTACT' err || fail "no warning: $(cat err)"

# A package name in upper case is lowered with a warning; one dpkg would
# refuse is kept as given, with a warning that says why.
for pair in 'MyDemo:mydemo:is not lower case' 'My_Demo:my_demo:is no package name dpkg accepts'; do
  given=${pair%%:*} rest=${pair#*:}
  kesto_config name.plimo "$WORK/sized" <<CFG
set(KESTO_DEBIAN_PACKAGE_NAME "$given")
set(KESTO_PACKAGE_CONTACT me)
CFG
  kesto_run --config name.plimo -G DEB
  [ "$rc" = 0 ] || fail "$given: $(cat err)"
  grep -qF "KESTO_DEBIAN_PACKAGE_NAME \"$given\" ${rest#*:}" err || fail "$given: $(cat err)"
  grep -qx "Package: ${rest%%:*}" $M/control || fail "$given: $(cat $M/control)"
done

# Extra control files are copied beside control and archived after it.
# Maintainer scripts get mode 755, the others 644, whatever mode they came
# with: dpkg-deb builds the extracted package again.
mkdir a b
printf '#!/bin/sh\nexit 0\n' >a/postinst
printf '#!/bin/sh\nexit 0\n' >b/prerm
printf 'libdemo 1 demo\n' >b/shlibs
chmod 644 a/postinst
chmod 700 b/prerm
chmod 600 b/shlibs
kesto_config extra.plimo "$WORK/sized" <<CFG
set(KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA "$WORK/a/postinst;$WORK/b/prerm;$WORK/b/shlibs")
set(KESTO_PACKAGE_CONTACT me)
CFG
kesto_run --config extra.plimo -G DEB
[ "$rc" = 0 ] || fail "extra: $(cat err)"
dpkg-deb --ctrl-tarfile $deb | tar -tvf - | awk '{ print $1, $2, $6 }' >modes
printf '%s\n' '-rw-r--r-- root/root ./control' '-rw-r--r-- root/root ./md5sums' \
  '-rwxr-xr-x root/root ./postinst' '-rwxr-xr-x root/root ./prerm' '-rw-r--r-- root/root ./shlibs' |
  diff - modes || fail "control archive"
dpkg-deb -R $deb rebuilt && dpkg-deb --build rebuilt again.deb >build.log 2>&1 ||
  fail "dpkg-deb --build: $(cat build.log)"
# One that is missing or no file fails the run by its name: a package
# without its maintainer script is not made.
for pair in "missing/config:No such file or directory" "a:it is not a regular file"; do
  kesto_config extra.plimo "$WORK/sized" <<CFG
set(KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA "$WORK/a/postinst;$WORK/${pair%%:*}")
set(KESTO_PACKAGE_CONTACT me)
CFG
  deb_refused extra.plimo "extra ${pair%%:*}" \
    "Cannot read the file of KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA \"$WORK/${pair%%:*}\": ${pair#*:}"
done

# A version dpkg refuses is refused by name, with the rule it breaks, and
# makes no package; one it takes is written.  dpkg --compare-versions judges
# each.
while IFS='|' read -r version rule; do
  kesto_config version.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_DEBIAN_PACKAGE_VERSION "$version")
CFG
  if [ -n "$rule" ]; then
    dpkg --compare-versions "$version" eq "$version" 2>&1 | grep -q . || fail "dpkg takes $version"
    deb_refused version.plimo "$version" \
      "KESTO_DEBIAN_PACKAGE_VERSION \"$version\" is no version dpkg accepts: $rule"
  else
    [ -z "$(dpkg --compare-versions "$version" eq "$version" 2>&1)" ] || fail "dpkg refuses $version"
    kesto_run --config version.plimo -G DEB
    [ "$rc" = 0 ] && [ "$(dpkg-deb -f $deb Version)" = "$version" ] || fail "$version: $(cat err)"
  fi
done <<'TABLE'
v1.2|the upstream version must start with a digit
1.2_beta|"_" is not allowed: the upstream version holds only letters, digits and ". + ~", a "-" only before a Debian revision and a ":" only after an epoch
1.2 beta|" " is not allowed: the upstream version holds only letters, digits and ". + ~", a "-" only before a Debian revision and a ":" only after an epoch
1.2-|the Debian revision after the last "-" is empty
x:1.2|the epoch before the first ":" must be a number up to 2147483647
1:2.0-1~bpo1|
2.0+dfsg-3|
TABLE
kesto_config version.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_PACKAGE_VERSION "")
CFG
deb_refused version.plimo "empty version" \
  "KESTO_DEBIAN_PACKAGE_VERSION \"\" is no version dpkg accepts: the version is empty"

# A relation field dpkg cannot parse is refused by the variable's name with
# what is wrong, and makes no package; dpkg-deb --build judges each value
# first.
dpkg_parses() {
  rm -rf judged && mkdir -p judged/DEBIAN &&
    printf 'Package: p\nVersion: 1\nMaintainer: m\nDescription: d\n' >judged/DEBIAN/control &&
    { [ "$1" = Architecture ] || echo 'Architecture: all'; } >>judged/DEBIAN/control &&
    printf '%s: %s\n' "$1" "$2" >>judged/DEBIAN/control &&
    dpkg-deb --build judged judged.deb >/dev/null 2>&1
}
while IFS='#' read -r var label value rule; do
  kesto_config relation.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_DEBIAN_PACKAGE_$var "$value")
CFG
  if [ -n "$rule" ]; then
    ! dpkg_parses "$label" "$value" || fail "dpkg-deb takes $label: $value"
    deb_refused relation.plimo "$label: $value" \
      "KESTO_DEBIAN_PACKAGE_$var \"$value\" is no $label field dpkg accepts: $rule"
  else
    dpkg_parses "$label" "$value" || fail "dpkg-deb refuses $label: $value"
    kesto_run --config relation.plimo -G DEB
    [ "$rc" = 0 ] && [ "$(dpkg-deb -f $deb "$label")" = "$value" ] || fail "$label: $value: $(cat err)"
  fi
done <<'TABLE'
DEPENDS#Depends#libc6 (>= 2.34#the version of libc6 lacks its closing ")"
DEPENDS#Depends#libc6,, zlib1g#a package name is missing before ","
DEPENDS#Depends#libc6,#a package name is missing at the end
DEPENDS#Depends#libc6 (=> 2.34)#the version of libc6 holds "2" where its closing ")" belongs
PREDEPENDS#Pre-Depends#libc6 (>< 1)#"><" after libc6 is no relation: the relations are << <= = >= >>
RECOMMENDS#Recommends#libfoo [amd64]#"[" after libfoo: a relation ends at "," and an alternative follows "|"
SUGGESTS#Suggests#lib_x (>= v1)#the version "v1" of lib_x is none dpkg accepts: the upstream version must start with a digit
ENHANCES#Enhances#a (>= 1) (<= 2)#"(" after a: a relation ends at "," and an alternative follows "|"
BREAKS#Breaks#libc6:#the architecture "" of libc6 is none dpkg accepts: it is empty
CONFLICTS#Conflicts#a | b#the field takes no alternatives ("|")
PROVIDES#Provides#-foo#the package name "-foo" is no name dpkg accepts: it must start with a letter or a digit
REPLACES#Replaces#foo@2#the package name "foo@2" is no name dpkg accepts: "@" is not allowed: only letters, digits and "-+._"
DEPENDS#Depends#a (>= 1:2.0-1~bpo1) | b:native, c (<< 2), d (= 1.0)#
ENHANCES#Enhances#a | b#
REPLACES#Replaces#foo (<< 1.0), bar:any#
TABLE

# An architecture that dpkg does not take for a name, such as the
# processor's x86_64, builds with dpkg-deb's own warning.
kesto_config arch.plimo "$WORK/sized" <<CFG
set(KESTO_PACKAGE_CONTACT me)
set(KESTO_DEBIAN_PACKAGE_ARCHITECTURE x86_64)
CFG
kesto_run --config arch.plimo -G DEB
[ "$rc" = 0 ] || fail "x86_64: $(cat err)"
grep -qxF "Kesto Warning: KESTO_DEBIAN_PACKAGE_ARCHITECTURE: 'x86_64' is not a valid architecture name in 'Architecture' field: character '_' not allowed (only letters, digits and characters '-')" err ||
  fail "x86_64: $(cat err)"
[ "$(dpkg-deb -f $deb Architecture)" = x86_64 ] || fail "x86_64: $(dpkg-deb -I $deb 2>&1)"

# A failing checksum run fails the package and names the command.
cat >fake-plimo <<SH
#!/bin/sh
[ "\$2" = md5sum ] && { echo "no sums today" >&2; exit 3; }
exec "$PLIMO_BIN/plimo" "\$@"
SH
chmod 755 fake-plimo
{ cat sized.plimo; echo "set(PLIMO_COMMAND \"$WORK/fake-plimo\")"; } >md5.plimo
kesto_run --config md5.plimo -G DEB
[ "$rc" = 1 ] || fail "md5sum failure: exit $rc"
cmd="\"$WORK/fake-plimo\" -E md5sum \"$T/demo-1.0/f\""
grep -A1 -xF "Kesto Error: Problem running md5sum command: $cmd" err | tail -n 1 |
  grep -qxF "Please check $T/Deb.log for errors" || fail "md5sum messages: $(cat err)"
printf '%s\n' "# Run command: $cmd" "# Working directory: $T/demo-1.0" '# Output:' 'no sums today' '' |
  diff - $T/Deb.log || fail "Deb.log"

# A module script that does not parse fails the run.
mkdir mods
printf 'set(X\n' >mods/KestoDeb.plimo
{ cat sized.plimo; echo "set(KESTO_MODULE_PATH \"$WORK/mods\")"; } >mods.plimo
kesto_run --config mods.plimo -G DEB
[ "$rc" = 1 ] || fail "broken module: exit $rc"
grep -qx 'Kesto Error: Error while execution KestoDeb.plimo' err || fail "broken module: $(cat err)"

# Without PLIMO_COMMAND nothing can run: the checksum command fails.
{ cat sized.plimo; echo "unset(PLIMO_COMMAND CACHE)"; } >nocmd.plimo
kesto_run --config nocmd.plimo -G DEB
[ "$rc" = 1 ] || fail "no PLIMO_COMMAND: exit $rc"
grep -q '^Kesto Error: Problem running md5sum command: "" -E md5sum ' err || fail "no PLIMO_COMMAND: $(cat err)"

exit 0
