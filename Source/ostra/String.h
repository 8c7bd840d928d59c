#ifndef plsys_String_h
#define plsys_String_h

#include <cstddef>
#include <string>

namespace plsys {

// The string type of the system library's lists; a plain std::string.
typedef std::string String;

} // namespace plsys

// Compares two texts with ASCII letters folded to lower case; bytes above 127
// compare unfolded.  0 when equal, else the difference of the first pair of
// folded bytes that differ, left minus right.
int plsysString_strcasecmp(const char* lhs, const char* rhs);
// The same over at most the first n bytes; 0 when n is 0.
int plsysString_strncasecmp(const char* lhs, const char* rhs, size_t n);

#endif
