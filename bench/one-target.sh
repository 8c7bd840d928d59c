# Sourced by the benchmark scripts of one executable: one_target DIR N
# writes into the new directory DIR N one-function C sources, a main, and
# the PlimoLists.txt and meson.build that build them into one program.
one_target() {
  mkdir "$1"
  awk -v n="$2" -v dir="$1" 'BEGIN {
    for (i = 1; i <= n; i++) {
      f = sprintf("%s/f%05d.c", dir, i)
      printf "int f%05d(void) { return %d; }\n", i, i % 7 >f
      close(f)
    }
  }'
  echo 'int main(void) { return 0; }' >"$1/main.c"
  _list=$(cd "$1" && ls f*.c | tr '\n' ' ')
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Noop C)'
    echo "add_executable(app main.c $_list)"
  } >"$1/PlimoLists.txt"
  {
    echo "project('noop', 'c')"
    printf "executable('app', 'main.c'"
    for f in $_list; do printf ", '%s'" $f; done
    echo ")"
  } >"$1/meson.build"
}
