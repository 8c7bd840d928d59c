# The user that a case runs plimo as, who can write only what the case
# gives it: as root, nobody (AS is then the command that runs a program
# so); as anyone else, that user (AS is empty).  Sourced by shell tests;
# needs PLIMO_BIN and WORK.  Skips the case (77) when nobody cannot run
# plimo here.
AS=
if [ "$(id -u)" = 0 ]; then
  AS="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  chmod 755 "$WORK" || exit 1
  $AS "$PLIMO_BIN/plimo" --version >/dev/null 2>&1 ||
    { echo "SKIP: nobody cannot run plimo here"; exit 77; }
fi
# give FILE...: hands the files to that user.
give() { [ -z "$AS" ] || chown nobody "$@"; }
