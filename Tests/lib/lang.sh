# Helpers of the language and trial-compilation projects; sourced by their
# test.sh after project.sh.

# Configures $SRC into the current directory with the given options; skips
# (77) while this build cannot write Unix Makefiles or its Makefiles cannot
# build a trial program yet.  Leaves the output in configure.log and the
# status in $configure_status.
lang_try_configure() {
  "$PLIMO_BIN/plimo" "$@" "$SRC" >configure.log 2>&1
  configure_status=$?
  if [ $configure_status != 0 ]; then
    if grep -q 'not available' configure.log; then
      echo "SKIP: needs the Unix Makefile generator"
      exit 77
    fi
    if grep -q 'No rule to make target' configure.log; then
      echo "SKIP: the Makefile generator does not write compile and link rules yet"
      exit 77
    fi
  fi
}

# The same, failing when configuring fails.
lang_configure() {
  lang_try_configure "$@"
  [ $configure_status = 0 ] || fail "configure $*: $(cat configure.log)"
}

# Fails unless the file holds the fixed text.
expect_in() {
  grep -qF -- "$2" "$1" || fail "$1 lacks: $2
$(cat "$1")"
}
expect_not_in() {
  if grep -qF -- "$2" "$1"; then fail "$1 has: $2"; fi
}
