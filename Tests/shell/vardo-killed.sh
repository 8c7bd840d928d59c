# vardo killed with SIGKILL while its tests run: its guard ends the tests
# and what they started, in their group (also with its environment
# cleared), in a session of its own, or under a shell of their own; a
# program named like the guard is ended as well, and a vardo run by a test
# still ends what its own tests started.
. "$TESTS/lib/vardo.sh"
command -v setsid >/dev/null || { echo "setsid is not installed"; exit 77; }

cp "$(command -v sleep)" plsys-guard
mkdir inner
cat >t.sh <<T
#!/bin/sh
case \$1 in
  1) sleep 300 & ;;
  2) setsid sleep 300 </dev/null >/dev/null 2>&1 & ;;
  3) env -i sleep 300 & ;;
  4) sh -c 'sleep 300; :' & ;;
  5) $WORK/plsys-guard 300 & ;;
  6) setsid sleep 300 </dev/null >/dev/null 2>&1 & ;;
  7) cd $WORK/inner && exec $vardo ;;
esac
echo \$! >$WORK/c\$1.pid
echo \$\$ >$WORK/t\$1.pid
exec sleep 300
T
chmod +x t.sh
for i in 1 2 3 4 5 7; do
  echo "ADD_TEST(t$i $WORK/t.sh $i)"
done >VardoTestfile.plimo
echo "ADD_TEST(t6 $WORK/t.sh 6)" >inner/VardoTestfile.plimo
started() { # the number of identifiers written
  c=0
  for f in [ct]?.pid; do [ -s "$f" ] && c=$((c + 1)); done
  echo $c
}
"$vardo" -j6 >out 2>err &
v=$!
n=0
while [ "$(started)" != 12 ] && [ $n -lt 200 ]; do n=$((n + 1)); sleep 0.05; done
kill -9 $v
wait $v
[ "$(started)" = 12 ] || fail "the tests did not start: $(cat out err)"
left=
for f in [ct]?.pid; do
  gone "$(cat $f)" || left="$left $f"
done
[ -z "$left" ] || fail "still running after vardo was killed:$left"
exit 0
