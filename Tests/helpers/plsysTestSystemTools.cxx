// Runs one SystemTools query in a fresh process, so that start-up state
// (the path translation map) and a missing working directory can be
// observed from outside.
//
//   plsysTestSystemTools cwd            working directory, collapsed
//   plsysTestSystemTools collapse PATH  PATH collapsed against it

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
  if (argc == 2 && strcmp(argv[1], "cwd") == 0) {
    printf("%s\n", plsys::SystemTools::GetCurrentWorkingDirectory().c_str());
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "collapse") == 0) {
    printf("%s\n", plsys::SystemTools::CollapseFullPath(argv[2]).c_str());
    return 0;
  }
  fprintf(stderr, "usage: plsysTestSystemTools cwd | collapse PATH\n");
  return 2;
}
