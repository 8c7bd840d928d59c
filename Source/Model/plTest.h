#ifndef plTest_h
#define plTest_h

#include <string>

// One test declared in a directory.
class plTest
{
public:
  explicit plTest(const std::string& name)
    : Name(name)
  {
  }
  const char* GetName() const { return this->Name.c_str(); }

private:
  std::string Name;
};

#endif
