/*
 * Serves the generated city table and keeps Boost and libxml2 out of the callers' sight.
 */
#include "atlas.h"
#include "table.h"
#include <boost/filesystem.hpp>
#ifdef ATLAS_WITH_XML
#include <libxml/parser.h>
#endif
namespace atlas {
int city_count() { return ATLAS_CITY_COUNT; }
// The caller must keep i between 0 and city_count() - 1; the entry after the last name is a null
// pointer.
std::string city(int i) { return atlas_cities[i]; }
bool has_xml()
{
#ifdef ATLAS_WITH_XML
  // A real call into libxml2, so the library has to link and can compare itself with the headers.
  xmlCheckVersion(LIBXML_VERSION);
  return true;
#else
  return false;
#endif
}
bool file_exists(const std::string &p) { return boost::filesystem::exists(p); }
}
