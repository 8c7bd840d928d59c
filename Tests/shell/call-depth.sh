# Calls that nest without end stop at a fixed depth with an error at the
# innermost call and the whole chain below it, its cycle of calls folded
# into a few lines, exit 1, instead of running out of stack; a deep but
# finite recursion runs.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }

# name % script (lines separated by "\n") % the call the error names.  The
# case of two files includes this one.
printf 'include(case.plimo)\n' >other.plimo
while IFS='%' read -r name script where; do
  printf "$script\n" >case.plimo
  "$plimo" -P case.plimo >out 2>err
  rc=$?
  [ $rc = 1 ] || fail "$name: exit $rc: $(tail -5 err)"
  got=$(sed -n '1,3p' err)
  want="Plimo Error at $where:
  Calls nest deeper than 800 levels; a function, a macro or an included file
  probably calls itself without end."
  [ "$got" = "$want" ] ||
    fail "$name:
--- expected
$want
--- got
$got"
  grep -q '^Call Stack (most recent call first):$' err || fail "$name: no call stack"
  lines=$(sed -n '/^Call Stack/,$p' err | grep -c .)
  [ "$lines" -le 8 ] || fail "$name: $lines lines of call stack"
  shown=$(grep -c '^  [a-z]*\.plimo:[0-9]* (' err)
  folded=$(sed -n 's/^  \.\.\. the same call \([0-9]*\) more times$/1 * \1/p
    s/^  \.\.\. the same \([0-9]*\) calls \([0-9]*\) more times$/\1 * \2/p' err)
  calls=$((shown + ${folded:-0}))
  [ "$calls" -gt 150 ] && [ "$calls" -le 800 ] || fail "$name: $calls calls"
  grep -q 'not reached' err && fail "$name: the script went on"
done <<'TABLE'
function%function(f)\n  f()\nendfunction()\nf()\nmessage("not reached")%case.plimo:2 (f)
macro%macro(m)\n  m()\nendmacro()\nm()\nmessage("not reached")%case.plimo:2 (m)
include%include(case.plimo)\nmessage("not reached")%case.plimo:1 (include)
two files%include(other.plimo)\nmessage("not reached")%case.plimo:1 (include)
inside blocks%function(f)\n  foreach(x 1)\n    if(1)\n      while(1)\n        f()\n      endwhile()\n    endif()\n  endforeach()\nendfunction()\nf()\nmessage("not reached")%case.plimo:5 (f)
TABLE

# A find module that finds itself, the deepest stack of a level.
printf 'find_package(Self)\n' >FindSelf.plimo
printf 'set(PLIMO_MODULE_PATH "${PLIMO_CURRENT_LIST_DIR}")\nfind_package(Self)\n' >case.plimo
"$plimo" -P case.plimo >out 2>err
rc=$?
[ $rc = 1 ] && grep -q '^  Calls nest deeper than 800 levels' err ||
  fail "find module: exit $rc: $(sed -n 1,5p err)"

# 300 levels of a function recursing inside an if block are fine.
cat >case.plimo <<'SCRIPT'
function(down n)
  if(n GREATER 0)
    math(EXPR m "${n} - 1")
    down(${m})
  else()
    message("bottom")
  endif()
endfunction()
down(300)
SCRIPT
"$plimo" -P case.plimo >out 2>err || fail "300 levels: $(tail -5 err)"
[ "$(cat err)" = bottom ] || fail "300 levels: $(tail -5 err)"
exit 0
