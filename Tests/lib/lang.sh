# Helpers of the language and trial-compilation projects; sourced by their
# test.sh after project.sh.

# Configures $SRC into the current directory with the given options.
# Leaves the output in configure.log and the status in $configure_status.
lang_try_configure() {
  "$PLIMO_BIN/plimo" "$@" "$SRC" >configure.log 2>&1
  configure_status=$?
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
