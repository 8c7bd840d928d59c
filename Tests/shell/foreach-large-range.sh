# foreach(RANGE) makes its values as the loop runs: a range of billions
# whose body breaks at once, or stops early, costs no memory.  Memory is
# bounded (but not under the address sanitizer, which reserves much more)
# so that a loop that builds every value first fails fast.
fail() { echo "$@"; exit 1; }
ldd "$PLIMO_BIN/plimo" | grep -q libasan || ulimit -v 1000000

cat >range.plimo <<'T'
foreach(total 100000000 2147483647 4294967297)
  foreach(i RANGE ${total})
    message("${total}: ${i}")
    break()
  endforeach()
endforeach()
function(third)
  foreach(i RANGE 5 2147483647 5)
    if(i EQUAL 15)
      set(found ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
third()
message("found ${found}")
foreach(i RANGE 2147483640 2147483647 4)
  foreach(j RANGE 1)
    message("${i}.${j}")
  endforeach()
endforeach()
message("after [${i}]")
T
"$PLIMO_BIN/plimo" -P range.plimo >out 2>&1 || fail "plimo -P: $(cat out)"
expected='100000000: 0
2147483647: 0
4294967297: 0
found 15
2147483640.0
2147483640.1
2147483644.0
2147483644.1
after []'
[ "$(cat out)" = "$expected" ] || fail "output: $(cat out)"
exit 0
