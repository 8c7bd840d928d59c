# include(Vardo) writes one line per dashboard setting: a value that holds
# a line break, or ends in the backslash vardo reads as joining the next
# line, stops the configure with an error naming the setting, so that it
# cannot add a setting of its own; other backslashes pass as they are.
. "$SRC/../lib/project.sh"
mkdir src
# configure DEFINITION OPTION REFUSED: configures a project with the
# definition (plimo text) and the option; REFUSED names the setting refused,
# or is "ok".
configure() {
  rm -rf "$WORK/build" "$WORK/MARK"
  printf 'plimo_minimum_required(VERSION 2.8)\nproject(Dash NONE)\n%s\ninclude(Vardo)\n' \
    "$1" >"$WORK/src/PlimoLists.txt"
  mkdir "$WORK/build" && cd "$WORK/build" || exit 1
  if [ -n "$2" ]; then
    "$PLIMO_BIN/plimo" "$2" "$WORK/src" >configure.log 2>&1
  else
    "$PLIMO_BIN/plimo" "$WORK/src" >configure.log 2>&1
  fi
  rc=$?
  cd "$WORK" || exit 1
  log=$(tr '\n' ' ' <build/configure.log | tr -s ' ')
  if [ "$3" = ok ]; then
    [ $rc = 0 ] || fail "$1 $2: $log"
    grep -qxF 'SVNUpdateOptions: --a\b --c' build/VardoConfiguration.ini ||
      fail "$1: $(cat build/VardoConfiguration.ini)"
    return
  fi
  [ $rc != 0 ] || fail "$1 $2: accepted"
  case $log in
    *"The dashboard setting $3"*) ;;
    *) fail "$1 $2: $log" ;;
  esac
  [ -f build/VardoConfiguration.ini ] && fail "$1 $2: written"
  (cd build && "$PLIMO_BIN/vardo" -D ExperimentalBuild >/dev/null 2>&1)
  [ -e MARK ] && fail "$1 $2: the added setting ran"
}
while IFS='|' read -r definition option refused; do
  configure "$definition" "$option" "$refused"
done <<'TABLE'
set(VARDO_SVN_UPDATE_OPTIONS "x\nMakeCommand: touch MARK")||SVNUpdateOptions (from VARDO_SVN_UPDATE_OPTIONS) holds a line break;
set(VARDO_SVN_UPDATE_OPTIONS "x\rMakeCommand: touch MARK")||SVNUpdateOptions (from VARDO_SVN_UPDATE_OPTIONS) holds a line break;
set(VARDO_GIT_UPDATE_OPTIONS "--x\\")||GITUpdateOptions (from VARDO_GIT_UPDATE_OPTIONS) ends in a backslash
set(VARDO_DROP_LOCATION "/submit\\ \t")||DropLocation (from VARDO_DROP_LOCATION) ends in a backslash
|-DUPDATE_OPTIONS:STRING=--x\|UpdateOptions (from UPDATE_OPTIONS) ends in a backslash
set(VARDO_SVN_UPDATE_OPTIONS "--a\\b --c")||ok
TABLE
# A cache value given on the command line.
configure "" "-DMAKECOMMAND:STRING=make
MakeCommand: touch $WORK/MARK" "MakeCommand (from MAKECOMMAND) holds a line break;"
exit 0
