# "h" shows the help screen with the current option's help string, which
# scrolls and is left with "e" (not "q"); "l" shows the messages of the
# last pass, an empty screen after the start-up pass.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
sed -i '/^\/\/Use foo$/d' "$WORK/build/PlimoCache.txt"
tp_start .
tp_wait 4 " USE_FOO                          ON"

tp_keys Down h
tp_wait 18 " will be marked with a *. On the other hand, the first time you run tplimo,"
tp_wait 22 "Press [e] to exit help"
check "help text" "
 Welcome to tplimo, curses based user interface for Plimo.

 Current option is: GREETING
 Help string for this option is: The greeting


 Plimo is used to configure and generate build files for software projects.
 The basic steps for configuring a project with tplimo are as follows:

 1. Run tplimo in the directory where you want the object and executable files
 to be placed (build directory). If the source directory is not the same as
 this build directory, you have to specify it as an argument on the command
 line.

 2. When tplimo is run, it will read the configuration files and display the
 current build options. If you have run Plimo before and have updated the
 configuration files since then, any new entries will be displayed on top and
 will be marked with a *. On the other hand, the first time you run tplimo," \
  "$(tp_screen | sed -n 1,19p)"
esc=$(printf '\033')
check "title in standout" "${esc}[7mHelp." "$(tp_row_attr 20)"
check "version" "                                                             Plimo Version 2.8.4" "$(tp_row 21)"
check "keys" "Press [e] to exit help" "$(tp_row 22)"

tp_keys Down Down
tp_wait 1 " Current option is: GREETING"
tp_keys Up
tp_wait 1 ""
tp_wait 2 " Current option is: GREETING"
tp_keys q
tp_keys C-n
tp_wait 1 " Current option is: GREETING"
check "q stays" "Help." "$(tp_row 20)"
tp_keys e
tp_wait_status "GREETING: The greeting"
check "rows back" " GREETING                         hello" "$(tp_row 2)"

# An option without a help string gets no current-option part.
tp_keys Down Down h
tp_wait 5 " Plimo is used to configure and generate build files for software projects."
check "no help string" "
 Welcome to tplimo, curses based user interface for Plimo.



 Plimo is used to configure and generate build files for software projects." \
  "$(tp_screen | sed -n 1,6p)"
tp_keys o
tp_wait_status "USE_FOO:"

tp_keys l
tp_wait 20 "Errors occurred during the last pass."
[ -z "$(tp_screen | sed -n 1,19p | tr -d ' \n')" ] || fail "messages shown: $(tp_screen)"
# The main form is drawn afresh, on its first row.
tp_keys e
tp_wait_status "DATA_DIR: Data directory"
tp_keys q
check "exit status" 0 "$(tp_wait_exit)"
exit 0
