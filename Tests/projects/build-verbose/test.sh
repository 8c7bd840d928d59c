# VERBOSE=1 shows the compile and link commands; PLIMO_VERBOSE_MAKEFILE
# shows them without it.
. "$SRC/../../lib/project.sh"
shows_commands() { # log
  grep -q -- "-o PlimoFiles/app.dir/main.c.o -c $SRC/main.c" "$1" ||
    fail "no compile command: $(cat "$1")"
  grep -q -- "PlimoFiles/app.dir/main.c.o -o app" "$1" ||
    fail "no link command: $(cat "$1")"
}
project_configure
project_make
grep -q -- "-c $SRC/main.c" make.log && fail "quiet build shows commands"
project_make clean
project_make VERBOSE=1
shows_commands make.log

project_configure_dir "$SRC" verbose -DPLIMO_VERBOSE_MAKEFILE=ON
project_make
shows_commands make.log
exit 0
