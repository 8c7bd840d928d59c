/*
 * Declares the queries without exposing Boost, libxml2 or the generated table.
 */
#ifndef ATLAS_H
#define ATLAS_H
#include <string>
namespace atlas {
int city_count();
/* The index starts at 0 and must stay below city_count(). */
std::string city(int i);
bool has_xml();
bool file_exists(const std::string &path);
}
#endif
