# The help of the find commands, as plimo prints it: each names its command
# and keeps no placeholder of the shared template.
fail() { echo "FAIL: $*"; exit 1; }
for name in find_file find_path find_library find_program find_package; do
  "$PLIMO_BIN/plimo" --help-command $name >help.txt 2>err ||
    fail "$name: $(cat err)"
  grep -q "$name(" help.txt || fail "$name: the command is not named"
  grep -q "XXX" help.txt && fail "$name: placeholder left: $(grep XXX help.txt)"
done
"$PLIMO_BIN/plimo" --help-command find_file | grep -q find_path &&
  fail "find_file names find_path"
exit 0
