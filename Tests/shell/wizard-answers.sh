# plimo -i asks about the cache entries it has not shown yet, stores the
# answers and asks again only about what changed.  Configure cannot run in
# the first fixture (its cached generator cannot be made, so it fails
# before saving), so each pass sees the cache as the wizard itself saved
# it; the last one configures and generates a real tree.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
entry() { # key file -> the KEY:TYPE=VALUE line
  grep "^$1:" "$2"
}
mkdir src build && : >src/PlimoLists.txt
fresh_cache() {
  cat >build/PlimoCache.txt <<CACHE
//Feature switch
FOO:BOOL=ON
//Where things are
SOME_PATH:PATH=/x
//Plain text
NAME:STRING=abc
//Hidden one
ADV:STRING=hidden
ADV-ADVANCED:INTERNAL=1
INT:INTERNAL=secret
ST:STATIC=s
UN:UNINITIALIZED=u
PLIMO_HOME_DIRECTORY:INTERNAL=$WORK/src
PLIMO_GENERATOR:INTERNAL=Nosuch
CACHE
}
wait_msg="Please wait while plimo processes PlimoLists.txt files....


"
last_msg="Please wait while plimo processes PlimoLists.txt files...."  # \$() drops the blank lines
question() { # key help value
  printf 'Variable Name: %s\nDescription: %s\nCurrent Value: %s\nNew Value (Enter to keep current value): \n' "$1" "$2" "$3"
}

# No advanced entries; BOOL 0 becomes OFF, trailing blanks and a carriage
# return go, leading ones stay, backslashes of a PATH become slashes.
fresh_cache
out=$(cd build && printf 'No\n0\n  two words \t\r\na\\b\\c\n' | "$plimo" -i . 2>../err)
check "answers: status" 1 $?
expected="Would you like to see advanced options? [No]:$wait_msg
$(question FOO "Feature switch" ON)
$(question NAME "Plain text" abc)
$(question SOME_PATH "Where things are" /x)
$last_msg"
check "answers: transcript" "$expected" "$out"
check "answers: FOO" "FOO:BOOL=OFF" "$(entry FOO build/PlimoCache.txt)"
check "answers: NAME" "NAME:STRING=  two words" "$(entry NAME build/PlimoCache.txt)"
check "answers: SOME_PATH" "SOME_PATH:PATH=a/b/c" "$(entry SOME_PATH build/PlimoCache.txt)"
check "answers: ADV" "ADV:STRING=hidden" "$(entry ADV build/PlimoCache.txt)"
grep -q "^Plimo Error: " err || fail "answers: the failed configure said nothing"

# Anything starting with y shows advanced entries too; a true BOOL answer
# is kept as typed; end of input keeps the remaining values.
for yes in "yes please" "Y"; do
  fresh_cache
  out=$(cd build && printf '%s\nnew adv\nTRUE\n' "$yes" | "$plimo" -i . 2>/dev/null)
  check "$yes: status" 1 $?
  expected="Would you like to see advanced options? [No]:$wait_msg
$(question ADV "Hidden one" hidden)
$(question FOO "Feature switch" ON)
$(question NAME "Plain text" abc)
$(question SOME_PATH "Where things are" /x)
$last_msg"
  check "$yes: transcript" "$expected" "$out"
  check "$yes: ADV" "ADV:STRING=new adv" "$(entry ADV build/PlimoCache.txt)"
  check "$yes: FOO" "FOO:BOOL=TRUE" "$(entry FOO build/PlimoCache.txt)"
  check "$yes: NAME" "NAME:STRING=abc" "$(entry NAME build/PlimoCache.txt)"
done

# No input at all: one question per entry, every value kept, and the
# INTERNAL, STATIC and UNINITIALIZED entries are never asked about.
fresh_cache
out=$(cd build && "$plimo" -i . </dev/null 2>/dev/null)
check "no input: status" 1 $?
check "no input: questions" "FOO
NAME
SOME_PATH" "$(printf '%s\n' "$out" | sed -n 's/^Variable Name: //p')"
for line in FOO:BOOL=ON SOME_PATH:PATH=/x NAME:STRING=abc ADV:STRING=hidden \
    INT:INTERNAL=secret ST:STATIC=s UN:UNINITIALIZED=u; do
  check "no input: ${line%%:*}" "$line" "$(entry "${line%%:*}" build/PlimoCache.txt)"
done
# An answer longer than any buffer is read whole, not split into answers.
fresh_cache
long=$(printf '%06000d' 7)
(cd build && printf 'No\nON\n%s\n/y\n' "$long" | "$plimo" -i . >/dev/null 2>&1)
check "long answer: NAME" "NAME:STRING=$long" "$(entry NAME build/PlimoCache.txt)"
check "long answer: SOME_PATH" "SOME_PATH:PATH=/y" "$(entry SOME_PATH build/PlimoCache.txt)"

# A tree that configures: one pass of questions, a pass with none, then the
# build files, which take the answers.
mkdir hello hello/build
printf 'plimo_minimum_required(VERSION 2.8)\nproject(Hello C)\nadd_executable(hello hello.c)\n' \
  >hello/PlimoLists.txt
printf 'int main(void) { return 0; }\n' >hello/hello.c
out=$(cd hello/build && printf 'No\nRelease\n' | "$plimo" -i .. 2>../err)
check "configured: status" 0 $?
check "configured: passes" 2 "$(printf '%s\n' "$out" | grep -o 'Please wait' | wc -l | tr -d ' ')"
check "configured: first question" "PLIMO_BUILD_TYPE" \
  "$(printf '%s\n' "$out" | sed -n 's/^Variable Name: //p' | head -n 1)"
check "configured: last line" "Plimo complete, run make to build project." \
  "$(printf '%s\n' "$out" | tail -n 1)"
check "configured: answer" "PLIMO_BUILD_TYPE:STRING=Release" \
  "$(entry PLIMO_BUILD_TYPE hello/build/PlimoCache.txt)"
grep -q -- '-O3' hello/build/PlimoFiles/hello.dir/flags.make ||
  fail "configured: build type not in the flags"
(cd hello/build && make >../make.log 2>&1) || fail "configured: make: $(cat hello/make.log)"
[ -x hello/build/hello ] || fail "configured: no program"
exit 0
