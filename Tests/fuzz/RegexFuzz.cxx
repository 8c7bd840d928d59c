// libFuzzer entry for the regular-expression engine.  The input is a
// pattern, a NUL byte and a text (without a NUL the input is both).  Every
// search must end, and what it reports must lie inside the text.
#include "ostra/RegularExpression.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok)
{
  if (!ok) {
    abort();
  }
}

// The bounds of every sub-match lie inside the text, in order.
void CheckMatch(plsys::RegularExpression const& re, std::string const& text)
{
  for (int i = 0; i < plsys::RegularExpression::NumberOfSubExpressions; ++i) {
    std::string::size_type start = re.match_start(i);
    std::string::size_type end = re.match_end(i);
    if (start == std::string::npos || end == std::string::npos) {
      Check(i > 0 && re.match_text(i).empty());
      continue;
    }
    Check(start <= end && end <= text.size());
    Check(re.match_text(i) == text.substr(start, end - start));
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The engine prints its pattern errors on standard output.
  Check(freopen("/dev/null", "w", stdout) != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string::size_type nul = input.find('\0');
  std::string pattern = input.substr(0, nul);
  std::string text = nul == std::string::npos ? input : input.substr(nul + 1);
  text = text.substr(0, text.find('\0'));

  plsys::RegularExpression re;
  if (!re.compile(pattern.c_str())) {
    Check(!re.is_compiled());
    return 0;
  }
  bool found = re.find(text);
  if (found) {
    CheckMatch(re, text);
  }

  // A copy finds the same.
  plsys::RegularExpression copy(re);
  Check(copy == re);
  Check(copy.find(text) == found);
  if (found) {
    Check(copy.match_start(0) == re.match_start(0) &&
          copy.match_end(0) == re.match_end(0));
  }

  // Every match in turn, as string(REGEX MATCHALL) walks the text.
  std::string::size_type base = 0;
  while (base <= text.size() && re.find(text.c_str() + base)) {
    CheckMatch(re, text.substr(base));
    if (re.match_end(0) == 0) {
      break;
    }
    base += re.match_end(0);
  }
  return 0;
}
