#ifndef plDocumentationEntry_h
#define plDocumentationEntry_h

#include <string>

// One help row: name, brief text and full text, each empty unless given.
struct plDocumentationEntry
{
  std::string Name;
  std::string Brief;
  std::string Full;

  plDocumentationEntry() {}
  plDocumentationEntry(const char* name, const char* brief,
                       const char* full = nullptr)
  {
    if (name) {
      this->Name = name;
    }
    if (brief) {
      this->Brief = brief;
    }
    if (full) {
      this->Full = full;
    }
  }
};

#endif
