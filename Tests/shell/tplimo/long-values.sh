# Long values: a field holds 32766 characters.  A value up to that is
# edited whole; Enter on a longer one (32767 and 33 000 characters, 1 MiB)
# only shows a note on the status line, and so does a character typed
# into a full field.  Values not edited come back byte
# for byte after "c" and "g", also one that the field shows otherwise (a
# tab and a control character).
. "$SRC/../../lib/tplimo.sh"
tp_need
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }
trap tp_stop EXIT
mkdir -p "$WORK/src" "$WORK/build"
cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
foreach(v A_LONG B_HUGE C_EDIT D_EDGE E_TAB)
  set(${v} "" CACHE STRING "${v}")
endforeach()
LISTS
(cd "$WORK/build" && "$PLIMO_BIN/plimo" ../src >"$WORK/configure.log" 2>&1) ||
  fail "configure: $(cat "$WORK/configure.log")"
cache=$WORK/build/PlimoCache.txt

# Each value is a counting pattern with two-byte characters in it, so that
# a cut or a wrong piece shows; its end names its length in characters.
python3 - "$cache" "$WORK/expected" <<'PY'
import re, sys
sizes = {"A_LONG": 33000, "B_HUGE": 1048576, "C_EDIT": 32765, "D_EDGE": 32767}
path, out = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
for name, size in sizes.items():
    body = "".join("%07d\u00e9" % i for i in range(size // 8 + 1))
    value = body[: size - 10] + "<%08d>" % size
    assert len(value) == size
    text = re.sub("^%s:STRING=.*$" % name, lambda m: "%s:STRING=%s" % (name, value),
                  text, flags=re.M)
    open("%s.%s" % (out, name), "w", encoding="utf-8").write(value)
text = text.replace("E_TAB:STRING=\n", "E_TAB:STRING=a\tb\x01c\n")
open(out + ".E_TAB", "w").write("a\tb\x01c")
open(path, "w", encoding="utf-8").write(text)
PY
value_of() { # name: the value saved in the cache, as the file holds it
  sed -n "s/^$1:STRING=//p" "$cache"
}
# Compares the saved values of the names with the expected ones.
check_values() { # when name...
  when=$1
  shift
  for v in "$@"; do
    value_of "$v" >"$WORK/got"
    printf '%s\n' "$(cat "$WORK/expected.$v")" | cmp -s - "$WORK/got" ||
      fail "$v $when: $(wc -m <"$WORK/got") characters"
  done
}
wait_main() { # after "c" or "g"
  case $(tp_wait_pass) in
    messages) tp_keys e ;;
    main) ;;
    *) fail "$1 did not end" ;;
  esac
}
start=" A_LONG                           0000000é0000001é0000002é0000003é0000004é00000"

tp_start .
tp_wait 1 "$start"
tp_keys c
wait_main "the first configure"
tp_wait 21 "Press [c] to configure     Press [g] to generate and exit"
check_values "after c" A_LONG B_HUGE C_EDIT D_EDGE E_TAB

# Enter on a value longer than a field: a note until the next key, no
# edit mode, and "g" stays.
goto_row() { # by a search for its name
  tp_keys /
  tp_keys -l "$1"
  tp_keys Enter
  tp_wait_status "$1: $1"
}
note="Value too long to edit: a field holds at most 32766 characters."
for row in A_LONG B_HUGE D_EDGE; do
  goto_row $row
  tp_keys Enter
  tp_wait_status "$note"
  check "no edit mode on $row" \
    "Press [c] to configure     Press [g] to generate and exit" "$(tp_row 21)"
  tp_keys -l x
  tp_wait_status "$row: $row"
done
check "rows kept" "$start" "$(tp_row 1)"

# The value just below the limit is edited whole: Esc brings it back, the
# text typed at its end is saved after the whole value.
goto_row C_EDIT
tp_keys Enter End
tp_wait 21 "Editing option, press [enter] to leave edit."
tp_keys -l x
tp_keys Escape
tp_wait 21 "Press [c] to configure"
tp_keys Enter End
tp_keys -l '!'
# The field is full now: a further character is refused with a note.
tp_keys -l '?'
tp_wait_status "Field full: a field holds at most 32766 characters."
tp_keys Enter c
wait_main "the second configure"
# The main form shows before the configure has begun: wait for the save.
i=0
while [ $i -lt 200 ]; do
  grep -q '^C_EDIT-MODIFIED' "$cache" && break
  sleep 0.05
  i=$((i + 1))
done
printf '%s!' "$(cat "$WORK/expected.C_EDIT")" >"$WORK/expected.C_EDIT"
check_values "after the edit" C_EDIT
check "saved length" 32766 "$(value_of C_EDIT | python3 -c 'import sys
print(len(sys.stdin.buffer.read().decode().rstrip()))')"

tp_keys c
wait_main "the third configure"
tp_wait 21 "Press [c] to configure     Press [g] to generate and exit"
tp_keys g
case $(tp_wait_pass) in
  messages) tp_keys e ;;
esac
check "exit after g" 0 "$(tp_wait_exit)"
check_values "after g" A_LONG B_HUGE C_EDIT D_EDGE E_TAB
exit 0
