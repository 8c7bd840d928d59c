# plimo -E vs_link_exe and vs_link_dll with stand-ins for the linker, the
# resource compiler and the manifest tool that record their command lines.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

mkdir tools
cat >tools/stand-in <<'TOOL'
#!/bin/sh
name=${0##*/}
printf '%s' "$name" >>"$CALLS"
for a; do printf ' [%s]' "$a" >>"$CALLS"; done
echo >>"$CALLS"
case $name in
  rc.exe) echo "Microsoft (R) Windows (R) Resource Compiler Version 6.1"
          [ "${RC_EXIT:-0}" = 0 ] || echo "rc: bad resource"
          exit "${RC_EXIT:-0}" ;;
  mt.exe) exit "${MT_EXIT:-0}" ;;
  *) exit "${LINK_EXIT:-0}" ;;
esac
TOOL
chmod +x tools/stand-in
for t in link.exe rc.exe mt.exe; do ln -s stand-in tools/$t; done
PATH=$WORK/tools:$PATH
CALLS=$WORK/calls
export PATH CALLS
unset VERBOSE RC_EXIT MT_EXIT LINK_EXIT

# vslink WANT-RC words...: runs the wrapper with a fresh call log.
vslink() {
  want=$1; shift
  rm -f calls; : >calls
  "$P" -E "$@" >out 2>err; rc=$?
  [ $rc = "$want" ] || fail "$*: exit $rc, want $want; $(cat out err)"
}
calls_are() {
  printf '%s\n' "$@" >want
  cmp -s want calls || { diff want calls; fail "calls differ"; }
}

vslink 0 vs_link_exe link.exe /nologo a.obj /out:prog.exe
calls_are "link.exe [/nologo] [a.obj] [/out:prog.exe] [/MANIFEST]" \
  "mt.exe [/nologo] [/manifest] [prog.exe.manifest] [/outputresource:prog.exe;#1]"
[ -s out ] && fail "non-verbose link printed: $(cat out)"

vslink 0 vs_link_dll link.exe /INCREMENTAL:NO /manifest:no /Fex.dll
calls_are "link.exe [/INCREMENTAL:NO] [/manifest:no] [/Fex.dll] [/MANIFEST]"

VERBOSE=1 vslink 0 vs_link_dll link.exe /out:x.dll
head -n 1 out | grep -qx "Visual Studio Non-Incremental Link" || fail "verbose: $(cat out)"
grep -q '/outputresource:x.dll;#2]$' calls || fail "dll resource number: $(cat calls)"

# Incremental: the resource is linked in from the first pass; an unchanged
# manifest means one resource run and one link.
vslink 255 vs_link_exe link.exe /incremental /out:sub/t.exe
[ -s calls ] && fail "ran without a resource script: $(cat calls)"
mkdir sub
vslink 0 vs_link_exe link.exe /incremental /out:sub/t.exe
calls_are "rc.exe [/fosub/t.exe.embed.manifest.res] [sub/t.exe.resource.txt]" \
  "link.exe [/incremental] [/out:sub/t.exe] [/MANIFEST] [/MANIFESTFILE:sub/t.exe.intermediate.manifest] [sub/t.exe.embed.manifest.res]" \
  "mt.exe [/nologo] [/out:sub/t.exe.embed.manifest] [/notify_update] [/manifest] [sub/t.exe.intermediate.manifest]"
printf '1 /* CREATEPROCESS_MANIFEST_RESOURCE_ID */ 24 /* RT_MANIFEST */ "%s"' \
  "$(cd sub && pwd)/t.exe.embed.manifest" >want
cmp -s want sub/t.exe.resource.txt || fail "resource script: $(cat sub/t.exe.resource.txt)"
[ -f sub/t.exe.embed.manifest ] && [ ! -s sub/t.exe.embed.manifest ] || fail "empty embed manifest"
[ -s out ] && fail "the resource compiler's banner was printed: $(cat out)"

VERBOSE=1 vslink 0 vs_link_dll link.exe /INCREMENTAL:YES /out:d.dll
head -n 3 out >got
printf '%s\n' "Visual Studio Incremental Link with embeded manifests" \
  "Create d.dll.resource.txt" "Create empty: d.dll.embed.manifest" >want
cmp -s want got || fail "verbose incremental: $(cat out)"
grep -q '^RC Pass 1:$' out && grep -q '^LINK Pass 1:$' out && grep -q '^MT:$' out \
  || fail "verbose labels: $(cat out)"
grep -q '^2 /\*' d.dll.resource.txt || fail "dll resource script"

# The manifest tool's other codes come back unchanged.
MT_EXIT=5 vslink 5 vs_link_exe link.exe /incremental /out:t.exe
# A failing resource compiler prints all its output and a failure line.
RC_EXIT=2 vslink 255 vs_link_exe link.exe /incremental /out:t.exe
printf '%s\n' "Microsoft (R) Windows (R) Resource Compiler Version 6.1" \
  "rc: bad resource" "RC Pass 1 failed. with 2" >want
cmp -s want out || fail "rc failure output: $(cat out)"
grep -q '^link.exe' calls && fail "linked after a failed resource run"
LINK_EXIT=4 vslink 255 vs_link_exe link.exe /out:t.exe
[ "$(cat out)" = "LINK failed. with 4" ] || fail "link failure: $(cat out)"
grep -q '^mt.exe' calls && fail "manifest tool ran after a failed link"

# Response files: expanded in place unless they live under PlimoFiles.
printf '%s\n' 'a.obj "b c.obj"' '/out:r.exe' >resp.txt
vslink 0 vs_link_exe link.exe @resp.txt @PlimoFiles/objects.rsp @missing.rsp /nologo
grep -qx 'link.exe \[a.obj\] \[b c.obj\] \[/out:r.exe\] \[@PlimoFiles/objects.rsp\] \[/nologo\] \[/MANIFEST\]' calls \
  || fail "response files: $(cat calls)"

# Nothing runs without a target name or a link command.
vslink 255 vs_link_exe link.exe a.obj
vslink 255 vs_link_exe link.exe /out:
vslink 255 vs_link_exe
vslink 255 vs_link_dll
[ -s calls ] && fail "ran without a target: $(cat calls)"

# A manifest tool that cannot be found is a failure, not a success.
rm tools/mt.exe
vslink 255 vs_link_exe link.exe /out:t.exe
grep -q 'MT failed. with -1$' out || fail "missing mt.exe: $(cat out)"
exit 0
