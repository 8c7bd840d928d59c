/*
 * Turns a text file with one city per line into a C++ source and its header. The arguments are the
 * source path, the header path and the input path; all names are read first because the header
 * states their count.
 */
#include <fstream>
#include <string>
#include <vector>
int main(int argc, char **argv)
{
  if (argc != 4) return 2;
  std::ifstream in(argv[3]);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) if (!line.empty()) names.push_back(line);
  std::ofstream h(argv[2]);
  h << "#ifndef ATLAS_TABLE_H\n#define ATLAS_TABLE_H\nextern const char *atlas_cities[];\n"
    << "enum { ATLAS_CITY_COUNT = " << names.size() << " };\n#endif\n";
  std::ofstream c(argv[1]);
  c << "#include \"table.h\"\nconst char *atlas_cities[] = {\n";
  // Names are written between quotes as they are, so they must not contain quotes or backslashes.
  for (size_t i = 0; i < names.size(); ++i) c << "  \"" << names[i] << "\",\n";
  // The null entry ends the array and keeps it from being empty when there are no names.
  c << "  0 };\n";
  return 0;
}
