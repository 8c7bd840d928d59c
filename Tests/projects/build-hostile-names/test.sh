# Names make cannot read as they are: each target name of the table builds
# and its command runs, or configuring refuses it with the message shown;
# build and source directories holding "#" or ";" are refused before
# anything is made.  Nothing is ever left outside the build tree.
. "$SRC/../../lib/project.sh"
plimo=$PLIMO_BIN/plimo

# configure NAME [OPTION...]: configures $SRC into $WORK/NAME, freshly made;
# the Plimo Error block of the output goes to $WORK/NAME/errors.
configure() {
  _dir=$WORK/$1
  shift
  rm -rf "$_dir" && mkdir "$_dir" && cd "$_dir" || exit 1
  "$plimo" "$@" "$SRC" >configure.log 2>&1
  _rc=$?
  sed -n '/^Plimo Error/,/^-- /p' configure.log | sed '$d' >errors
  cd "$WORK" || exit 1
  return $_rc
}
# Only the build directories the table made, and the table's own files.
check_work() {
  got=$(cd "$WORK" && ls -A | grep -v '^build-' | tr '\n' ' ')
  check "outside the build trees ($1)" "src#x " "$got"
}

refused_rule() { # name line directory
  printf '%s\n' "Plimo Error at $2:" \
    "  add_custom_target called with target name \"$1\" $3  Make" \
    "  cannot read it as the name of a rule." "" ""
}
taken_rule() { # name position directory first-line rest
  printf '%s\n' "Plimo Error at $2:" \
    "  The target \"$1\" of the source directory" "" "    $3" "" "  $4" "  $5" "" ""
}
mkdir "$WORK/src#x"

n=0
while IFS='|' read -r name options expected; do
  n=$((n + 1))
  case $expected in
    runs)
      # shellcheck disable=SC2086
      configure build-$n "-DNAME=$name" $options ||
        fail "$name: configure: $(cat "build-$n/configure.log")"
      (cd "build-$n" && make "$name" >make.log 2>&1) ||
        fail "$name: make: $(cat "build-$n/make.log")"
      [ -e "build-$n/ran" ] || fail "$name: the command did not run: $(cat "build-$n/make.log")"
      ;;
    *)
      # shellcheck disable=SC2086
      configure build-$n "-DNAME=$name" $options && fail "$name: configured"
      want=$(eval "$expected")
      check "$name $options" "$want" "$(cat "build-$n/errors")"
      [ -e "build-$n/Makefile" ] && fail "$name: a Makefile was written"
      ;;
  esac
  check_work "$name"
done <<'TABLE'
a*b||refused_rule 'a*b' 'PlimoLists.txt:15 (add_custom_target)' 'containing a "*".'
a?b||refused_rule 'a?b' 'PlimoLists.txt:15 (add_custom_target)' 'containing a "?".'
a[b||refused_rule 'a[b' 'PlimoLists.txt:15 (add_custom_target)' 'containing a "[".'
.SUFFIXES||printf '%s\n' 'Plimo Error at PlimoLists.txt:15 (add_custom_target):' '  add_custom_target called with target name ".SUFFIXES" naming a special' '  target of make.  Make cannot read it as the name of a rule.' '' ''
rebuild_cache||taken_rule rebuild_cache 'PlimoLists.txt:15 (add_custom_target)' "$SRC" 'has the name of the rule "rebuild_cache" that the "Unix Makefiles"' 'generator writes into the build files of the directory.  Rename the target.'
edit_cache|-DSUB=1|taken_rule edit_cache 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub" 'has the name of the rule "edit_cache" that the "Unix Makefiles" generator' 'writes into the build files of the directory.  Rename the target.'
depend||taken_rule depend 'PlimoLists.txt:15 (add_custom_target)' "$SRC" 'has the name of the rule "depend" that the "Unix Makefiles" generator' 'writes into the build files of the directory.  Rename the target.'
install|-DINSTALL=1|taken_rule install 'PlimoLists.txt:15 (add_custom_target)' "$SRC" 'has the name of the rule "install" that the "Unix Makefiles" generator' 'writes into the build files of the directory.  Rename the target.'
test|-DTESTS=1|taken_rule test 'PlimoLists.txt:15 (add_custom_target)' "$SRC" 'has the name of the rule "test" that the "Unix Makefiles" generator writes' 'into the build files of the directory.  Rename the target.'
install||runs
test||runs
a]b.c+d||runs
TABLE

# Directories: refused with their name, before either tree is touched.
dir_refused() { # kind directory character why
  printf 'Plimo Error: The %s directory "%s" holds a "%s": %s.  Choose a directory without it.' "$@"
}
comment='make reads the rest of the name as a comment'
split='a list of paths splits the name there'
mkdir "$WORK/bld#x" "$WORK/bld;x"
for dir in "bld#x" "bld;x"; do
  (cd "$WORK/$dir" && "$plimo" "$SRC" >configure.log 2>&1) && fail "$dir: configured"
  case $dir in
    *'#'*) want=$(dir_refused build "$WORK/$dir" '#' "$comment") ;;
    *) want=$(dir_refused build "$WORK/$dir" ';' "$split") ;;
  esac
  check "$dir" "$want" "$(grep '^Plimo Error' "$WORK/$dir/configure.log")"
  check "$dir: files" configure.log "$(ls -A "$WORK/$dir")"
  rm -r "${WORK:?}/$dir"
done
check_work "build directories"
cp "$SRC/PlimoLists.txt" "$WORK/src#x/"
mkdir "$WORK/build-src" && cd "$WORK/build-src" || exit 1
"$plimo" "$WORK/src#x" >configure.log 2>&1 && fail "src#x: configured"
check "src#x" "$(dir_refused source "$WORK/src#x" '#' "$comment")" \
  "$(grep '^Plimo Error' configure.log)"
check "src#x: files" configure.log "$(ls -A)"
"$plimo" "-H$SRC" "-B$WORK/bld;x" >configure.log 2>&1 && fail "-B: configured"
cd "$WORK" && check_work "source directory"
exit 0
