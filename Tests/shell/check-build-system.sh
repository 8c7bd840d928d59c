# --check-build-system: configure and generate run again only when the
# check file's outputs are older than its dependencies or something is
# missing; the reason is printed only when VERBOSE is set.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

mkdir src b b/PlimoFiles
# A re-run configures, and this project's configure fails: a non-zero
# status shows that the check asked for it.
echo 'message(FATAL_ERROR "configured")' >src/PlimoLists.txt
S=$(cd src && pwd)
B=$(cd b && pwd)
# Without a cache the build tree's PlimoFiles/*.plimo are removed.
echo "PLIMO_HOME_DIRECTORY:INTERNAL=$S" >b/PlimoCache.txt
cd b

old='2020-01-01 00:00:00'
mid='2021-01-01 00:00:00'
new='2022-01-01 00:00:00'
touch -d "$old" dep1 dep2
touch -d "$mid" out1 out2

# write_check DEPENDS OUTPUTS [more lines]
write_check() {
  { echo "set(PLIMO_MAKEFILE_DEPENDS \"$1\")"
    echo "set(PLIMO_MAKEFILE_OUTPUTS \"$2\")"
    shift 2
    for l in "$@"; do echo "$l"; done; } >PlimoFiles/Makefile.plimo
}
# run_check MODE: the check's first line of standard output (the reason);
# its status in $rc.  A check that asks for a re-run goes on to configure,
# whose messages follow.
run_check() {
  out=$(VERBOSE=1 "$plimo" -H"$S" -B"$B" --check-build-system \
    PlimoFiles/Makefile.plimo "$1" 2>/dev/null)
  rc=$?
  out=$(printf '%s\n' "$out" | head -n 1)
}

write_check "$B/dep1;$B/dep2" "$B/out1;$B/out2"
run_check 0
[ $rc = 0 ] || fail "up to date: exit $rc"
check "up to date" "" "$out"

# Equal times of the oldest output and the newest dependency are fine.
touch -d "$mid" dep2
run_check 0
[ $rc = 0 ] || fail "equal times: exit $rc ($out)"

# The newest dependency against the oldest output, whatever their order.
touch -d "$new" dep2
touch -d "$old" out2
run_check 0
[ $rc = 0 ] && fail "newer dependency: exit 0"
check "newer dependency" \
  "Re-run plimo file: $B/out2 older than: $B/dep2" "$out"
touch -d "$mid" dep2 out2

# Without VERBOSE, or with PLIMO_NO_VERBOSE, the reason is not printed.
touch -d "$new" dep1
out=$("$plimo" -H"$S" -B"$B" --check-build-system \
  PlimoFiles/Makefile.plimo 0 2>/dev/null | grep Re-run)
check "quiet" "" "$out"
out=$(VERBOSE=1 PLIMO_NO_VERBOSE=1 "$plimo" -H"$S" -B"$B" \
  --check-build-system PlimoFiles/Makefile.plimo 0 2>/dev/null | grep Re-run)
check "PLIMO_NO_VERBOSE" "" "$out"
touch -d "$old" dep1

# Table of re-run reasons: check-file lines, then the expected message.
while IFS='|' read -r deps outs extra msg; do
  write_check "$deps" "$outs" $extra
  run_check 0
  [ $rc = 0 ] && fail "$msg: exit 0"
  check "$msg" "$msg" "$out"
done <<TABLE
|$B/out1||Re-run plimo no PLIMO_MAKEFILE_DEPENDS or PLIMO_MAKEFILE_OUTPUTS :
$B/dep1|||Re-run plimo no PLIMO_MAKEFILE_DEPENDS or PLIMO_MAKEFILE_OUTPUTS :
$B/dep1;$B/gone|$B/out1||Re-run plimo: build system dependency is missing
$B/dep1|$B/out1;$B/gone||Re-run plimo: build system output is missing
$B/dep1|$B/gone||Re-run plimo file: $B/gone older than: $B/dep1
$B/dep1|$B/out1|set(PLIMO_MAKEFILE_PRODUCTS;$B/out1;$B/noproduct)|Re-run plimo, missing byproduct: $B/noproduct
$B/dep1|$B/out1|message(SEND_ERROR;bad)|Re-run plimo error reading : PlimoFiles/Makefile.plimo
TABLE

# Undefined lists are as bad as empty ones.
echo "set(PLIMO_MAKEFILE_OUTPUTS \"$B/out1\")" >PlimoFiles/Makefile.plimo
run_check 0
check "undefined depends" \
  "Re-run plimo no PLIMO_MAKEFILE_DEPENDS or PLIMO_MAKEFILE_OUTPUTS :" "$out"

# A dangling symbolic link counts as a present by-product.
ln -s nowhere dangling
write_check "$B/dep1" "$B/out1" "set(PLIMO_MAKEFILE_PRODUCTS \"$B/dangling\")"
run_check 0
[ $rc = 0 ] || fail "dangling by-product: exit $rc ($out)"

# The clear variant with a generator nobody registered skips the clearing
# and still tests.
write_check "$B/dep1" "$B/out1" \
  'set(PLIMO_DEPENDS_GENERATOR "No Such Generator")'
run_check 1
[ $rc = 0 ] || fail "clear variant: exit $rc ($out)"
touch -d "$new" dep1
run_check 1
[ $rc = 0 ] && fail "clear variant, newer dependency: exit 0"
check "clear variant" "Re-run plimo file: $B/out1 older than: $B/dep1" "$out"
touch -d "$old" dep1

# With "1" the Makefile generator clears the dependency files of every
# listed target before the check; the default generator is "Unix Makefiles".
mkdir -p PlimoFiles/a.dir "sub/PlimoFiles/b c.dir"
for d in PlimoFiles/a.dir "sub/PlimoFiles/b c.dir"; do
  echo "x.o: x.h" >"$d/depend.make"
  echo "x.o" >"$d/depend.internal"
done
write_check "$B/dep1" "$B/out1" \
  'set(PLIMO_DEPEND_INFO_FILES "PlimoFiles/a.dir/DependInfo.plimo"' \
  '  "sub/PlimoFiles/b c.dir/DependInfo.plimo")'
out=$(VERBOSE=1 "$plimo" -H"$S" -B"$B" --check-build-system \
  PlimoFiles/Makefile.plimo 1 2>&1) || fail "clear: exit $?"
check "clear messages" 'Clearing dependencies in "PlimoFiles/a.dir/depend.make".
Clearing dependencies in "sub/PlimoFiles/b c.dir/depend.make".' "$out"
for d in PlimoFiles/a.dir "sub/PlimoFiles/b c.dir"; do
  check "cleared $d" "# Empty dependencies file
# This may be replaced when dependencies are built." "$(cat "$d/depend.make")"
  [ -e "$d/depend.internal" ] && fail "$d/depend.internal kept"
done
# Quiet without VERBOSE; the 0 variant clears nothing.
echo "x.o: x.h" >PlimoFiles/a.dir/depend.make
out=$("$plimo" -H"$S" -B"$B" --check-build-system PlimoFiles/Makefile.plimo \
  0 2>&1) || fail "no clear: exit $?"
check "no clear" "" "$out"
check "no clear file" "x.o: x.h" "$(cat PlimoFiles/a.dir/depend.make)"
out=$("$plimo" -H"$S" -B"$B" --check-build-system PlimoFiles/Makefile.plimo \
  1 2>&1) || fail "quiet clear: exit $?"
check "quiet clear" "" "$out"
check "quiet clear file" "# Empty dependencies file" \
  "$(head -n 1 PlimoFiles/a.dir/depend.make)"

# A missing check file, and a run with no check at all, configure again.
rm PlimoFiles/Makefile.plimo
run_check 0
check "missing file" "Re-run plimo missing file: PlimoFiles/Makefile.plimo" \
  "$out"
out=$(VERBOSE=1 "$plimo" -H"$S" -B"$B" 2>/dev/null)
case $out in
  "Re-run plimo no build system arguments"*) ;;
  *) fail "no check: got '$out'" ;;
esac
exit 0
