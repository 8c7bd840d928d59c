/*
 * Walks two C strings in step, folding A to Z, until bytes differ or both end.
 */
#include "String.h"

namespace {

int FoldCase(const char* p)
{
  int c = static_cast<unsigned char>(*p);
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

int plsysString_strcasecmp(const char* lhs, const char* rhs)
{
  int diff;
  // Testing only lhs for the end suffices: equal folded bytes mean rhs ends there too.
  while ((diff = FoldCase(lhs) - FoldCase(rhs)) == 0 && *lhs) {
    ++lhs;
    ++rhs;
  }
  return diff;
}

int plsysString_strncasecmp(const char* lhs, const char* rhs, size_t n)
{
  int diff = 0;
  for (; n != 0; --n, ++lhs, ++rhs) {
    diff = FoldCase(lhs) - FoldCase(rhs);
    if (diff != 0 || !*lhs) {
      break;
    }
  }
  return diff;
}
