# PlimoFindFrameworks, included by a project's own search module: on this
# system it finds nothing and sets nothing; frameworks in
# ~/Library/Frameworks (HOME here a folder of the test) are found.
. "$SRC/../../lib/project.sh"
value() { sed -n "s/^$1=//p" found.txt; }

project_configure
check "linux" "[] [] no" "[$(value frameworks)] [$(value new)] $(value defined)"

mkdir -p "$WORK/user/Library/Frameworks/IOBluetooth.framework" || exit 1
HOME=$WORK/user project_configure_dir "$SRC" home
check "home" "$WORK/user/Library/Frameworks/IOBluetooth.framework IOBluetooth_FRAMEWORKS" \
  "$(value frameworks) $(value new)"
grep -qx -- "-- Found Bluetooth: $WORK/user/Library/Frameworks/IOBluetooth.framework" configure.log ||
  fail "home: $(cat configure.log)"

"$PLIMO_BIN/plimo" --help-module PlimoFindFrameworks >help.txt 2>&1 || fail "help: $(cat help.txt)"
tr -s ' \n' '  ' <help.txt | grep -qF "On a system without frameworks, as on Linux, none of them exists: nothing is found, and nothing is set" ||
  fail "help: $(cat help.txt)"
exit 0
