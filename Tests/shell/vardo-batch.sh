# -B writes Testing/VardoBatch.txt, one srun line per test, with every word
# quoted for the shell; run here under a fake srun that prints its
# arguments one per line.
. "$TESTS/lib/vardo.sh"

cat >VardoTestfile.plimo <<'T'
ADD_TEST(c /bin/echo plain)
ADD_TEST(a /bin/echo "two words" "it's" "$(touch pwned)" "")
ADD_TEST("b b" /bin/true)
ADD_TEST(d /no/such/program)
SET_TESTS_PROPERTIES(a PROPERTIES RUN_SERIAL ON PROCESSORS 4 DEPENDS c)
SET_TESTS_PROPERTIES(c PROPERTIES PROCESSORS 1)
T
"$vardo" -B >out 2>err || fail "-B: exit $?: $(cat err)"
check "script" "#!/bin/sh
srun -J=c /bin/echo plain 
srun -J=a --exclusive -n4 /bin/echo 'two words' 'it'\\''s' '\$(touch pwned)' '' 
srun '-J=b b' /bin/true 
srun -J=d '' " "$(cat Testing/VardoBatch.txt)"
grep -q "Test #" out && fail "-B ran tests: $(cat out)"

mkdir fake
cat >fake/srun <<'T'
#!/bin/sh
echo "--- $#"
for a in "$@"; do echo "[$a]"; done
T
chmod +x fake/srun
PATH=$WORK/fake:$PATH sh Testing/VardoBatch.txt >ran 2>&1 || fail "script: $(cat ran)"
check "srun arguments" "--- 3
[-J=c]
[/bin/echo]
[plain]
--- 8
[-J=a]
[--exclusive]
[-n4]
[/bin/echo]
[two words]
[it's]
[\$(touch pwned)]
[]
--- 2
[-J=b b]
[/bin/true]
--- 2
[-J=d]
[]" "$(cat ran)"
[ -e pwned ] && fail "a test argument ran as shell code"

# A second run overwrites the script.
echo 'ADD_TEST(only /bin/true)' >VardoTestfile.plimo
"$vardo" -B >out 2>err || fail "-B again"
check "rewritten" "#!/bin/sh
srun -J=only /bin/true " "$(cat Testing/VardoBatch.txt)"
exit 0
