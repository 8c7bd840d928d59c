# The failures of --system-information that come before or from the run of
# its scratch project.
plimo=$PLIMO_BIN/plimo
scratch=__plimo_systeminformation
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}

# A missing generator name stops at once and leaves the scratch tree.
"$plimo" --system-information -G >out 2>err
check "-G: status" 255 $?
check "-G: message" "Plimo Error: No generator specified for -G" "$(cat err)"
[ -s out ] && fail "-G: unexpected output"
[ -d $scratch ] || fail "-G: scratch directory removed"

# An unknown name, joined or separate, fails the run; a stale scratch tree
# is replaced by a fresh one holding the module script.
for form in "-Gnosuch" "-G nosuch"; do
  rm -rf $scratch && mkdir -p $scratch/old && : >$scratch/old/stale
  # shellcheck disable=SC2086
  "$plimo" --system-information $form >out 2>err
  check "$form: status" 255 $?
  grep -qx "Plimo Error: Could not create named generator nosuch" err ||
    fail "$form: no generator error in: $(cat err)"
  check "$form: last line" "Error: --system-information failed on internal Plimo!" \
    "$(tail -n 1 err)"
  [ -e $scratch/old ] && fail "$form: stale scratch content kept"
  cmp -s $scratch/PlimoLists.txt "$SRC/../../Modules/SystemInformation.plimo" ||
    fail "$form: module script not copied"
done

# A symbolic link in the scratch directory's place is removed, never
# followed into the directory it points at.
rm -rf $scratch && mkdir keep && : >keep/precious
ln -s keep $scratch
"$plimo" --system-information -Gnosuch >out 2>err
[ -e keep/precious ] || fail "symlinked scratch: the linked directory was emptied"
[ -L $scratch ] && fail "symlinked scratch: the link is still there"

# A module root without the script: the copy fails with both paths named.
rm -rf $scratch
mkdir -p root/Modules && : >root/Modules/Plimo.plimo
PLIMO_ROOT=$PWD/root "$plimo" --system-information >out 2>err
check "copy: status" 1 $?
check "copy: message" "Error copying file \"$PWD/root/Modules/SystemInformation.plimo\" to \"$PWD/$scratch/PlimoLists.txt\"." \
  "$(cat err)"

# An unwritable start directory (root may write anywhere, so skip then).
if [ "$(id -u)" != 0 ]; then
  mkdir ro && chmod 555 ro
  (cd ro && "$plimo" --system-information >../out 2>../err)
  check "read-only: status" 1 $?
  check "read-only: message" \
    "Error: --system-information must be run from a writable directory!" "$(cat err)"
  chmod 755 ro
fi
exit 0
