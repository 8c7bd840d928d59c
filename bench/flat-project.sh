# Sourced by the benchmark scripts of one executable whose sources each
# include one header: flat_project DIR N writes into the new directory DIR
# N one-function C sources that include common.h, a main that calls them
# all, and the PlimoLists.txt and meson.build that build them into one
# program; it sets SOURCES to their names and TOUCHED to the middle one.
# flat_ninja DIR SRC then writes into the new directory DIR a hand-written
# build.ninja of the same program: one build line per object, the
# headers of each from the compiler (deps = gcc), the link through a
# response file.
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

flat_ninja() {
  mkdir "$1"
  {
    echo "cc = $(command -v gcc)"
    echo 'rule cc'
    echo '  command = $cc -MD -MF $out.d -o $out -c $in'
    echo '  depfile = $out.d'
    echo '  deps = gcc'
    echo 'rule link'
    echo '  command = $cc @$out.rsp -o $out -rdynamic'
    echo '  rspfile = $out.rsp'
    echo '  rspfile_content = $in'
    echo "build obj/main.o: cc $2/main.c"
    for f in $SOURCES; do echo "build obj/${f%.c}.o: cc $2/$f"; done
    printf 'build app: link obj/main.o'
    for f in $SOURCES; do printf ' obj/%s' "${f%.c}.o"; done
    echo
  } >"$1/build.ninja"
}
