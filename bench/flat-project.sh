# Sourced by the benchmark scripts of one executable whose sources each
# include one header: flat_project DIR N writes into the new directory DIR
# N one-function C sources that include common.h, a main that calls them
# all, and the PlimoLists.txt and meson.build that build them into one
# program; it sets SOURCES to their names and TOUCHED to the middle one.
flat_project() {
  mkdir "$1"
  echo '#define VALUE(n) ((n) % 7)' >"$1/common.h"
  awk -v n="$2" -v dir="$1" 'BEGIN {
    m = dir "/main.c"
    print "#include <stdio.h>" >m
    for (i = 1; i <= n; i++) {
      f = sprintf("%s/f%04d.c", dir, i)
      printf "#include \"common.h\"\nint f%04d(void) { return VALUE(%d); }\n", i, i >f
      close(f)
      printf "int f%04d(void);\n", i >m
    }
    print "int main(void)\n{\n  int sum = 0;" >m
    for (i = 1; i <= n; i++) printf "  sum += f%04d();\n", i >m
    print "  printf(\"%d\\n\", sum);\n  return 0;\n}" >m
  }'
  SOURCES=$(cd "$1" && ls f*.c | tr '\n' ' ')
  TOUCHED=$1/$(printf 'f%04d.c' $((($2 + 1) / 2)))
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Flat C)'
    echo "add_executable(app main.c $SOURCES)"
  } >"$1/PlimoLists.txt"
  {
    echo "project('flat', 'c')"
    printf "executable('app', 'main.c'"
    for f in $SOURCES; do printf ", '%s'" $f; done
    echo ")"
  } >"$1/meson.build"
}
