# Names make cannot read as they are: each target name of the table builds
# and its command runs, is replaced by the reserved target of its name with
# a warning, or is refused with the message shown; so is each subdirectory
# name of the second table; build and source directories holding "#" or
# ";" are refused before anything is made.  Nothing is ever left outside
# the build trees.
. "$SRC/../../lib/project.sh"
plimo=$PLIMO_BIN/plimo

# configure NAME SOURCE [OPTION...]: configures SOURCE into $WORK/NAME,
# freshly made; the message blocks of the output go to $WORK/NAME/messages.
configure() {
  _dir=$WORK/$1 _src=$2
  shift 2
  rm -rf "$_dir" && mkdir "$_dir" && cd "$_dir" || exit 1
  "$plimo" "$@" "$_src" >configure.log 2>&1
  _rc=$?
  sed -n '/^Plimo \(Error\|Warning\)/,/^-- /p' configure.log | sed '$d' >messages
  cd "$WORK" || exit 1
  return $_rc
}
# Only the build directories the tables made, and the tables' own files.
check_work() {
  got=$(cd "$WORK" && ls -A | grep -v '^build-' | tr '\n' ' ')
  check "outside the build trees ($1)" "dirs src#x " "$got"
}
# built NAME GOAL: make GOAL in $WORK/NAME succeeds, staging installs.
built() {
  (cd "$WORK/$1" && make "$2" DESTDIR="$WORK/$1/stage" >make.log 2>&1) ||
    fail "$1: make $2: $(cat "$WORK/$1/make.log")"
}

refused_rule() { # name line what
  printf '%s\n' "Plimo Error at $2:" \
    "  add_custom_target called with target name \"$1\" $3  Make" \
    "  cannot read it as the name of a rule." "" ""
}
# taken name position directory line...: the block that names a target of
# the source directory, with the lines that say what it is named like.
taken() {
  _kind=$1 _name=$2 _position=$3 _directory=$4
  shift 4
  printf '%s\n' "Plimo $_kind at $_position:" \
    "  The target \"$_name\" of the source directory" "" "    $_directory" ""
  for _line; do printf '  %s\n' "$_line"; done
  printf '\n\n'
}
top='PlimoLists.txt:17 (add_custom_target)'
written() { # name "rule NAME"|"file PATH"|"folder PATH" line...
  _name=$1
  shift
  taken Error "$_name" "$top" "$SRC" "$@"
}
replaced() { # name position directory
  taken Warning "$1" "$2" "$3" \
    "has the name of a target that the build system creates.  The build system's" \
    "target replaces it, so it is not built."
}
mkdir "$WORK/src#x" "$WORK/dirs"

n=0
while IFS='|' read -r name options expected; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  case $expected in
    runs)
      configure build-$n "$SRC" "-DNAME=$name" $options ||
        fail "$name: configure: $(cat "build-$n/configure.log")"
      check "$name: messages" "" "$(cat "build-$n/messages")"
      built build-$n "$name"
      [ -e "build-$n/ran" ] || [ -e "build-$n/sub/ran" ] ||
        fail "$name: the command did not run: $(cat "build-$n/make.log")"
      ;;
    replaced*)
      configure build-$n "$SRC" "-DNAME=$name" $options ||
        fail "$name: configure: $(cat "build-$n/configure.log")"
      case $options in
        *SUB*) want=$(replaced "$name" 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub") ;;
        *) want=$(replaced "$name" "$top" "$SRC") ;;
      esac
      check "$name $options" "$want" "$(cat "build-$n/messages")"
      built build-$n "$name"
      grep -qxF "${expected#replaced }" "build-$n/make.log" ||
        fail "$name: the reserved rule did not run: $(cat "build-$n/make.log")"
      [ -e "build-$n/ran" ] || [ -e "build-$n/sub/ran" ] &&
        fail "$name: the project's command ran"
      # The reserved test target runs the project's tests.
      [ "$name" != test ] || [ -e "build-$n/tested" ] || fail "make test ran no test"
      ;;
    *)
      configure build-$n "$SRC" "-DNAME=$name" $options && fail "$name: configured"
      want=$(eval "$expected")
      check "$name $options" "$want" "$(cat "build-$n/messages")"
      [ -e "build-$n/Makefile" ] && fail "$name: a Makefile was written"
      ;;
  esac
  check_work "$name"
done <<'TABLE'
a*b||refused_rule 'a*b' "$top" 'containing a "*".'
a?b||refused_rule 'a?b' "$top" 'containing a "?".'
a[b||refused_rule 'a[b' "$top" 'containing a "[".'
.SUFFIXES||printf '%s\n' "Plimo Error at $top:" '  add_custom_target called with target name ".SUFFIXES" naming a special' '  target of make.  Make cannot read it as the name of a rule.' '' ''
depend||written depend 'has the name of the rule "depend" that the "Unix Makefiles" generator' 'writes into the build files of the directory.  Rename the target.'
all||written all 'has the name of the rule "all" that the "Unix Makefiles" generator writes' 'into the build files of the directory.  Rename the target.'
plimo_check_build_system||written plimo_check_build_system 'has the name of the rule "plimo_check_build_system" that the "Unix' 'Makefiles" generator writes into the build files of the directory.  Rename' 'the target.'
Makefile||written Makefile 'has the name of the file "Makefile" that the "Unix Makefiles" generator' 'writes into its build directory.  Rename the target.'
Makefile|-DSUB=1|taken Error Makefile 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub" 'has the name of the file "Makefile" that the "Unix Makefiles" generator' 'writes into its build directory.  Rename the target.'
Makefile2||written Makefile2 'has the name of the file "PlimoFiles/Makefile2" that the "Unix Makefiles"' 'generator writes into its build directory.  Rename the target.'
Makefile.plimo||written Makefile.plimo 'has the name of the file "PlimoFiles/Makefile.plimo" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
objects.make||written objects.make 'has the name of the file "PlimoFiles/objects.make" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
progress.marks|-DSUB=1|taken Error progress.marks 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub" 'has the name of the file "PlimoFiles/progress.marks" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
help.make|-DSUB=1|taken Error help.make 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub" 'has the name of the file "PlimoFiles/help.make" that the "Unix Makefiles"' 'generator writes into its build directory.  Rename the target.'
other.dir||written other.dir 'has the name of the folder "PlimoFiles/other.dir" that the "Unix Makefiles"' 'generator writes into its build directory.  Rename the target.'
PlimoOutput.log||written PlimoOutput.log 'has the name of the file "PlimoFiles/PlimoOutput.log" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
PlimoError.log||written PlimoError.log 'has the name of the file "PlimoFiles/PlimoError.log" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
PlimoTmp||written PlimoTmp 'has the name of the folder "PlimoFiles/PlimoTmp" that the "Unix Makefiles"' 'generator writes into its build directory.  Rename the target.'
PlimoSystem.plimo||written PlimoSystem.plimo 'has the name of the file "PlimoFiles/PlimoSystem.plimo" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
PlimoCCompiler.plimo|-DLANG=C|written PlimoCCompiler.plimo 'has the name of the file "PlimoFiles/PlimoCCompiler.plimo" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
PlimoCXXCompiler.plimo|-DLANG=CXX|written PlimoCXXCompiler.plimo 'has the name of the file "PlimoFiles/PlimoCXXCompiler.plimo" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
PlimoRuleHashes.txt||written PlimoRuleHashes.txt 'has the name of the file "PlimoFiles/PlimoRuleHashes.txt" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
ExternalProject|-DSUB=1|taken Error ExternalProject 'sub/PlimoLists.txt:1 (add_custom_target)' "$SRC/sub" 'has the name of the folder "PlimoFiles/ExternalProject" that the "Unix' 'Makefiles" generator writes into its build directory.  Rename the target.'
rebuild_cache||replaced Running Plimo to regenerate build system...
edit_cache|-DSUB=1 -DPLIMO_EDIT_COMMAND=true|replaced Running Plimo cache editor...
install|-DINSTALL=1|replaced Install the project...
test|-DTESTS=1|replaced Running tests...
Makefile2|-DSUB=1|runs
PlimoOutput.log|-DSUB=1|runs
PlimoCCompiler.plimo||runs
install||runs
test||runs
build.make||runs
a]b.c+d||runs
TABLE

# Subdirectories: refused where the goals the Makefiles pass to make, or
# the lines that include their files, would misread them (a make variable
# reference, white space make drops at the start), built elsewhere.
refused_dir() { # position line...
  printf '%s\n' "Plimo Error at PlimoLists.txt:$1:"
  shift
  printf '  %s\n' "$@"
  printf '\n\n'
}
cr=$(printf '\r') ff=$(printf '\f')
n=0
while IFS='|' read -r name options expected; do
  n=$((n + 1))
  name=$(printf '%b' "$name")
  rm -rf "$WORK/dirs" && cp -r "$SRC/dirs" "$WORK/dirs" &&
    mkdir -p "$WORK/dirs/$name" && cp "$SRC/dirs/sub/PlimoLists.txt" "$WORK/dirs/$name/" || exit 1
  # shellcheck disable=SC2086
  case $expected in
    builds)
      configure build-dir-$n "$WORK/dirs" "-DDIR=$name" $options ||
        fail "$name: configure: $(cat "build-dir-$n/configure.log")"
      built build-dir-$n all
      [ -e "build-dir-$n/$name/built" ] || fail "$name: not built: $(cat "build-dir-$n/make.log")"
      ;;
    *)
      configure build-dir-$n "$WORK/dirs" "-DDIR=$name" $options && fail "$name: configured"
      want=$(eval "$expected")
      check "$name $options" "$want" "$(cat "build-dir-$n/messages")"
      [ -e "build-dir-$n/Makefile" ] && fail "$name: a Makefile was written"
      ;;
  esac
  check_work "directory $name"
done <<'TABLE'
eq=x||refused_dir '8 (add_subdirectory)' 'add_subdirectory called with build directory "eq=x" containing a "=".  Make' 'cannot read it as the name of a rule.'
-lead||refused_dir '8 (add_subdirectory)' 'add_subdirectory called with build directory "-lead" beginning with a "-".' 'Make cannot read it as the name of a rule.'
a*b||refused_dir '8 (add_subdirectory)' 'add_subdirectory called with build directory "a*b" containing a "*".  Make' 'cannot read it as the name of a rule.'
a?b|-DOLD=1|refused_dir '6 (subdirs)' 'subdirs called with build directory "a?b" containing a "?".  Make cannot' 'read it as the name of a rule.'
a[b||refused_dir '8 (add_subdirectory)' 'add_subdirectory called with build directory "a[b" containing a "[".  Make' 'cannot read it as the name of a rule.'
$(X)||refused_dir '8 (add_subdirectory)' 'add_subdirectory called with build directory "$(X)" containing the make' 'variable reference "$(X)".  Make cannot read it as the name of a rule.'
in/a$(X_1)b|-DOLD=1|refused_dir '6 (subdirs)' 'subdirs called with build directory "in/a$(X_1)b" containing the make' 'variable reference "$(X_1)".  Make cannot read it as the name of a rule.'
\rcr||refused_dir '8 (add_subdirectory)' "add_subdirectory called with build directory \"${cr}cr\" beginning with a" 'carriage return.  Make cannot read it as the name of a rule.'
\flead||refused_dir '8 (add_subdirectory)' "add_subdirectory called with build directory \"${ff}lead\" beginning with a form" 'feed.  Make cannot read it as the name of a rule.'
in/-lead||builds
a:b||builds
a b|-DOLD=1|builds
x #é ü||builds
a$b $(a-b) $(X||builds
in/\rcr||builds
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
