/*
 * Prints the run-time Qt version, which needs no application object.
 */
#include <QtCore/qglobal.h>
#include <cstdio>

int main()
{
  std::printf("Qt %s\n", qVersion());
  return 0;
}
