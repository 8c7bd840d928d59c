#ifndef plSourceFile_h
#define plSourceFile_h

#include <string>

// One source file of a directory, known by its full path.
class plSourceFile
{
public:
  explicit plSourceFile(const std::string& fullPath)
    : FullPath(fullPath)
  {
  }
  const std::string& GetFullPath() const { return this->FullPath; }

private:
  std::string FullPath;
};

#endif
