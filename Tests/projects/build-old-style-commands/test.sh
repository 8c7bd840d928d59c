# Old-style custom command words reach make as written: "$$" stays "$$",
# so the shell reads "$?", and a make variable reference stays one.
. "$SRC/../../lib/project.sh"
project_configure
grep -F 'test $$? -eq 77' PlimoFiles/check.dir/build.make >/dev/null ||
  fail "rule: $(grep -F 'test' PlimoFiles/check.dir/build.make)"
export T_RC=77
project_make check GREETING=hello
check greeting "hello 77" "$(cat greeting.txt)"
T_RC=0
project_make check GREETING=again
check greeting "again 0" "$(cat greeting.txt)"
# Any other status of the program fails the target.
T_RC=3
make check >make.raw 2>&1 && fail "status 3 passed: $(cat make.raw)"
grep -q 'Illegal number' make.raw && fail "test read a doubled \$: $(cat make.raw)"
exit 0
