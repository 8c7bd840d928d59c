#ifndef plSourceGroup_h
#define plSourceGroup_h

#include "ostra/RegularExpression.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class plSourceFile;
class plSourceGroupInternals;

// A named folder of sources for project views: files listed explicitly or
// matched by a regular expression; groups nest.  A copy is deep.
class plSourceGroup
{
public:
  // A null regex matches only the empty path; a parent's full name makes
  // this group's full name "parent\name".
  plSourceGroup(const char* name, const char* regex,
                const char* parentName = nullptr);
  plSourceGroup(plSourceGroup const& r);
  plSourceGroup& operator=(plSourceGroup const& r);
  ~plSourceGroup();

  // A null regex compiles "^$".
  void SetGroupRegex(const char* regex);
  void AddGroupFile(const char* name);
  // Appends a copy.
  void AddChild(plSourceGroup const& child);
  // The first child of that name, or null.
  plSourceGroup* lookupChild(const char* name);

  const char* GetName() const { return this->Name.c_str(); }
  const char* GetFullName() const { return this->FullName.c_str(); }

  bool MatchesRegex(const char* name);
  bool MatchesFiles(const char* name) const;
  // This group, else the first child that matches; null when none does.
  plSourceGroup* MatchChildrenFiles(const char* name);
  plSourceGroup* MatchChildrenRegex(const char* name);

  void AssignSource(const plSourceFile* sf);
  const std::vector<const plSourceFile*>& GetSourceFiles() const
  {
    return this->SourceFiles;
  }
  std::vector<const plSourceFile*>& GetSourceFiles()
  {
    return this->SourceFiles;
  }

  std::vector<plSourceGroup> const& GetGroupChildren() const;

private:
  std::string Name;
  std::string FullName;
  plsys::RegularExpression GroupRegex;
  std::set<std::string> GroupFiles;
  std::vector<const plSourceFile*> SourceFiles; // not owned
  std::unique_ptr<plSourceGroupInternals> Internal; // the children
};

#endif
