# Sourced by the benchmark scripts of a small project shaped like zlib's
# build: small_project DIR FLAT writes into the new directory DIR a
# library of 15 C sources built as a static and as a shared library, two
# programs each built twice (linked with the static and with the shared
# library) and the PlimoLists.txt of these six targets, and into the new
# directory FLAT a hand-written Makefile of the same build, which names
# each object's headers as such a project's own Makefile does.
SMALL_LIBRARY="adler crc deflate infback inffast inflate inftrees trees
  zutil compress uncompr gzclose gzlib gzread gzwrite"

small_project() {
  mkdir "$1" "$2"
  printf '#ifndef SMALL_CONF_H\n#define SMALL_CONF_H\n#define SMALL_BASE 3\n#endif\n' \
    >"$1/conf.h"
  printf '#ifndef SMALL_H\n#define SMALL_H\n#include "conf.h"\n' >"$1/small.h"
  printf '#ifndef SMALL_UTIL_H\n#define SMALL_UTIL_H\n#include "small.h"\n#define SMALL_MIX(x, n) ((x) * SMALL_BASE + (n))\n#endif\n' \
    >"$1/util.h"
  n=0
  for name in $SMALL_LIBRARY; do
    n=$((n + 1))
    printf '#include "util.h"\nint small_%s(int x) { return SMALL_MIX(x, %d); }\n' \
      "$name" "$n" >"$1/$name.c"
    printf 'int small_%s(int x);\n' "$name" >>"$1/small.h"
  done
  printf '#endif\n' >>"$1/small.h"
  for program in example minigzip; do
    {
      printf '#include <stdio.h>\n#include "small.h"\nint main(void)\n{\n  int v = 1;\n'
      for name in $SMALL_LIBRARY; do printf '  v = small_%s(v) %% 1000;\n' "$name"; done
      printf '  printf("%%d\\n", v);\n  return 0;\n}\n'
    } >"$1/$program.c"
  done
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Small C)'
    echo "set(SOURCES $(for n in $SMALL_LIBRARY; do printf '%s.c ' "$n"; done))"
    echo 'add_library(small SHARED ${SOURCES})'
    echo 'add_library(smallstatic STATIC ${SOURCES})'
    echo 'add_executable(example example.c)'
    echo 'target_link_libraries(example smallstatic)'
    echo 'add_executable(minigzip minigzip.c)'
    echo 'target_link_libraries(minigzip smallstatic)'
    echo 'add_executable(examplesh example.c)'
    echo 'target_link_libraries(examplesh small)'
    echo 'add_executable(minigzipsh minigzip.c)'
    echo 'target_link_libraries(minigzipsh small)'
  } >"$1/PlimoLists.txt"
  {
    echo "CC = $(command -v gcc)"
    echo "SRC = $1"
    printf 'OBJS ='
    for n in $SMALL_LIBRARY; do printf ' %s.o' "$n"; done
    printf '\nPIC_OBJS ='
    for n in $SMALL_LIBRARY; do printf ' %s.lo' "$n"; done
    echo
    echo 'all: libsmall.a libsmall.so example minigzip examplesh minigzipsh'
    echo 'libsmall.a: $(OBJS)'
    printf '\tar rc $@ $(OBJS)\n\tranlib $@\n'
    echo 'libsmall.so: $(PIC_OBJS)'
    printf '\t$(CC) -shared -o $@ $(PIC_OBJS)\n'
    for program in example minigzip; do
      echo "$program: $program.o libsmall.a"
      printf '\t$(CC) -o $@ %s.o libsmall.a\n' "$program"
      echo "${program}sh: $program.o libsmall.so"
      printf '\t$(CC) -o $@ %s.o -L. -lsmall -Wl,-rpath,$(CURDIR)\n' "$program"
      echo "$program.o: \$(SRC)/$program.c \$(SRC)/small.h \$(SRC)/conf.h"
      printf '\t$(CC) -I$(SRC) -o $@ -c $(SRC)/%s.c\n' "$program"
    done
    echo '%.o: $(SRC)/%.c'
    printf '\t$(CC) -I$(SRC) -o $@ -c $<\n'
    echo '%.lo: $(SRC)/%.c'
    printf '\t$(CC) -I$(SRC) -fPIC -o $@ -c $<\n'
    echo 'HEADERS = $(SRC)/util.h $(SRC)/small.h $(SRC)/conf.h'
    echo '$(OBJS) $(PIC_OBJS): $(HEADERS)'
  } >"$2/Makefile"
}
