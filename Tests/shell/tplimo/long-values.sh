# Values longer than a form field can hold (33 000, 65 536 and 1 048 576
# bytes) are shown shortened and come back byte for byte after "c" and
# "g"; an edited long value is saved as edited.
. "$SRC/../../lib/tplimo.sh"
tp_need
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }
trap tp_stop EXIT
mkdir -p "$WORK/src" "$WORK/build"
cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
foreach(v A_LONG B_LONG C_LONG D_EDIT)
  set(${v} "" CACHE STRING "${v}")
endforeach()
LISTS
(cd "$WORK/build" && "$PLIMO_BIN/plimo" ../src >"$WORK/configure.log" 2>&1) ||
  fail "configure: $(cat "$WORK/configure.log")"
cache=$WORK/build/PlimoCache.txt

# Each value is a counting pattern with two-byte characters in it, so that
# a cut or a wrong piece shows; its end names its length.
python3 - "$cache" "$WORK/expected" <<'PY'
import re, sys
sizes = {"A_LONG": 33000, "B_LONG": 65536, "C_LONG": 1048576, "D_EDIT": 20000}
path, out = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
for name, size in sizes.items():
    body = "".join("%07d\u00e9" % i for i in range(size // 9 + 1))
    value = (body.encode()[: size - 8].decode("utf-8", "ignore") + "<%06d>" % size)
    text = re.sub("^%s:STRING=.*$" % name, lambda m: "%s:STRING=%s" % (name, value),
                  text, flags=re.M)
    open("%s.%s" % (out, name), "w", encoding="utf-8").write(value)
open(path, "w", encoding="utf-8").write(text)
PY
value_of() { # name: the value saved in the cache, as the file holds it
  sed -n "s/^$1:STRING=//p" "$cache"
}

tp_start .
tp_wait 1 " A_LONG                           0000000é0000001é0000002é0000003é0000004é00000"
tp_keys c
case $(tp_wait_pass) in
  messages) tp_keys e ;;
  main) ;;
  *) fail "the configure did not end" ;;
esac
tp_wait 21 "Press [c] to configure     Press [g] to generate and exit"
for v in A_LONG B_LONG C_LONG D_EDIT; do
  value_of $v >"$WORK/got"
  printf '%s\n' "$(cat "$WORK/expected.$v")" | cmp -s - "$WORK/got" ||
    fail "$v after c: $(wc -c <"$WORK/got") bytes"
done

# Esc after typing into a long value brings the whole value back.
tp_keys Down Down Enter
tp_keys -l x
tp_keys Escape
tp_wait 21 "Press [c] to configure"

# Editing: the text shown, with what was typed at its end, is saved.
tp_keys Down Enter End
tp_keys -l '!'
tp_keys Enter c
case $(tp_wait_pass) in
  messages) tp_keys e ;;
  main) ;;
  *) fail "the second configure did not end" ;;
esac
# The main form shows before the configure has begun: wait for the save.
i=0
while [ $i -lt 200 ]; do
  got=$(value_of D_EDIT)
  [ "$got" != "$(cat "$WORK/expected.D_EDIT")" ] && break
  sleep 0.05
  i=$((i + 1))
done
[ "$got" != "$(cat "$WORK/expected.D_EDIT")" ] || fail "the edit was not saved"
case $got in *'!') ;; *) fail "D_EDIT does not end with the typed text" ;; esac
prefix=${got%!}
case $(cat "$WORK/expected.D_EDIT") in "$prefix"*) ;; *) fail "D_EDIT lost its start" ;; esac

value_of C_LONG >"$WORK/got"
printf '%s\n' "$(cat "$WORK/expected.C_LONG")" | cmp -s - "$WORK/got" ||
  fail "C_LONG after Esc: $(wc -c <"$WORK/got") bytes"

tp_keys c
tp_wait_pass >/dev/null
tp_wait 21 "Press [c] to configure     Press [g] to generate and exit"
tp_keys g
case $(tp_wait_pass) in
  messages) tp_keys e ;;
esac
check "exit after g" 0 "$(tp_wait_exit)"
for v in A_LONG B_LONG C_LONG; do
  value_of $v >"$WORK/got"
  printf '%s\n' "$(cat "$WORK/expected.$v")" | cmp -s - "$WORK/got" ||
    fail "$v after g: $(wc -c <"$WORK/got") bytes"
done
exit 0
