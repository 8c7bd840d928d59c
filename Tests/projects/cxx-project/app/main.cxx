/*
 * Exercises the atlas library: --xml reports XML support, --exists tests a path by exit status,
 * and otherwise the cities are listed. The listing succeeds only if the generated table holds
 * three names.
 */
#include "atlas.h"
#include "table.h"
#include <iostream>
#include <cstring>
int main(int argc, char **argv)
{
  if (argc > 1 && std::strcmp(argv[1], "--xml") == 0) {
    std::cout << (atlas::has_xml() ? "xml yes" : "xml no");
#ifdef ATLAS_XML_VALIDATE
    // This macro is read when the program is compiled, whereas has_xml answers for the library.
    std::cout << ", validating";
#endif
    std::cout << "\n";
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "--exists") == 0) return atlas::file_exists(argv[2]) ? 0 : 1;
  for (int i = 0; i < atlas::city_count(); ++i) std::cout << atlas::city(i) << "\n";
  return ATLAS_CITY_COUNT == 3 ? 0 : 1;
}
