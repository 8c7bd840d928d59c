# Helpers of the update tests; sourced by Tests/shell/vardo-update-*.sh.
# Needs PLIMO_BIN, SRC and WORK.  The work tree is $WORK/src, the build
# tree $WORK/build.

V=$PLIMO_BIN/vardo
fail() { echo "FAIL: $*"; exit 1; }

# No user or system configuration of the tools takes part.
HOME=$WORK
export HOME
GIT_CONFIG_NOSYSTEM=1
HGRCPATH=/dev/null
HGPLAIN=1
export GIT_CONFIG_NOSYSTEM HGRCPATH HGPLAIN
unset LC_ALL LC_MESSAGES

# need TOOL...: skips the test unless every tool is installed.
need() {
  for t in "$@"; do
    command -v "$t" >/dev/null 2>&1 || { echo "$t is not installed"; exit 77; }
  done
}

# Writes the configuration of the build tree: the work tree, the site and
# build name, then the lines of standard input.
update_config() {
  mkdir -p "$WORK/build"
  {
    echo "SourceDirectory: $WORK/src"
    echo "BuildDirectory: $WORK/build"
    echo "Site: node1"
    echo "BuildName: linux-gcc"
    cat
  } >"$WORK/build/VardoConfiguration.ini"
}

# Runs the update step of a new experimental dashboard with the options
# given; sets RC, XML (Update.xml) and LOG (the update log), and leaves the
# output in $WORK/out and $WORK/err.
run_update() {
  rm -f "$WORK"/build/Testing/Temporary/LastUpdate*
  (cd "$WORK/build" && "$V" -D ExperimentalUpdate "$@" >"$WORK/out" 2>"$WORK/err")
  RC=$?
  tag=$(head -n 1 "$WORK/build/Testing/TAG")
  XML=$WORK/build/Testing/$tag/Update.xml
  LOG=$WORK/build/Testing/Temporary/LastUpdate_$tag.log
}

# The file entries of Update.xml: from the first directory to the end time.
entries() {
  sed -n '/^	<Directory>$/,/^	<EndDateTime>/p' "$XML" | sed '$d'
}

# One element of Update.xml, the text between its tags on one line.
element() {
  sed -n "s|^	<$1>\\(.*\\)</$1>\$|\\1|p" "$XML"
}

# Writes an entry of Update.xml as the driver does; the arguments are the
# status element, directory, file name, check-in date, author, e-mail,
# committer, committer e-mail, commit date, log, revision and prior
# revision.
entry() {
  full=$3
  [ -n "$2" ] && full=$2/$3
  printf '\t\t<%s>\n' "$1"
  printf '\t\t\t<File>%s</File>\n\t\t\t<Directory>%s</Directory>\n' "$3" "$2"
  printf '\t\t\t<FullName>%s</FullName>\n' "$full"
  printf '\t\t\t<CheckinDate>%s</CheckinDate>\n\t\t\t<Author>%s</Author>\n' "$4" "$5"
  printf '\t\t\t<Email>%s</Email>\n\t\t\t<Committer>%s</Committer>\n' "$6" "$7"
  printf '\t\t\t<CommitterEmail>%s</CommitterEmail>\n' "$8"
  printf '\t\t\t<CommitDate>%s</CommitDate>\n\t\t\t<Log>%s</Log>\n' "$9" "${10}"
  printf '\t\t\t<Revision>%s</Revision>\n' "${11}"
  printf '\t\t\t<PriorRevision>%s</PriorRevision>\n' "${12}"
  printf '\t\t</%s>\n' "$1"
}

# A directory element around the entries on standard input.
directory() {
  printf '\t<Directory>\n\t\t<Name>%s</Name>\n' "$1"
  cat
  printf '\t</Directory>\n'
}
