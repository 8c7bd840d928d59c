# "-debug", anywhere and also twice, writes tplimolog.txt in the current
# directory: one line per key a key loop acts on, the text widget's edit
# mode changes; keys a widget handled, search keys and resizes are not
# logged.  It never reaches the driver.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
echo stale >"$WORK/build/tplimolog.txt"
tp_start -debug . -debug
tp_wait 4 " USE_FOO                          ON"

tp_keys Down Enter
tp_wait 21 "Editing option, press [enter] to leave edit."
tp_keys End
tp_keys -l x
tp_keys Enter
tp_wait 21 "Press [c] to configure"
tp_keys Down Enter
tp_wait 3 " USE_BAR                          ON"
tp_keys h
tp_wait 22 "Press [e] to exit help"
tp_keys q
tp_tmux resize-window -x 90 -y 24
tp_wait 21 "$(printf '%90s' 'Plimo Version 2.8.4')"
tp_keys e
tp_wait_status "USE_BAR: Use bar"
tp_keys /
tp_keys -l us
tp_keys Enter
tp_wait_status "USE_FOO: Use foo"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
check "log" "Main form handling input, key: 258
String widget handling input, key: 10
String widget entering edit.
String widget handling input, key: 360
String widget handling input, key: 120
String widget handling input, key: 10
String widget leaving edit.
Main form handling input, key: 258
Main form handling input, key: 104
Message widget handling input, key: 113
Message widget handling input, key: 101
Main form handling input, key: 47
Main form handling input, key: 10
Main form handling input, key: 113" "$(cat "$WORK/build/tplimolog.txt")"
check "value" "GREETING:STRING=hello" "$(grep ^GREETING: "$WORK/build/PlimoCache.txt")"
exit 0
