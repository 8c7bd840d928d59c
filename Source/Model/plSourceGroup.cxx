/*
 * Sorts source files into a tree of named groups, by explicit file names or by a regular
 * expression. The children are held by value in plSourceGroupInternals, so copying a group copies
 * its whole subtree, while the source files stay shared pointers owned elsewhere.
 */
#include "Model/plSourceGroup.h"

// Held apart so that a group can hold a list of its own type.
class plSourceGroupInternals
{
public:
  std::vector<plSourceGroup> GroupChildren;
};

plSourceGroup::plSourceGroup(const char* name, const char* regex,
                             const char* parentName)
  : Name(name ? name : "")
  , Internal(new plSourceGroupInternals)
{
  this->SetGroupRegex(regex);
  // Parent Src and name Ui give the full name Src\Ui; without a parent it is just the name.
  if (parentName) {
    this->FullName = parentName;
    this->FullName += "\\";
  }
  this->FullName += this->Name;
}

plSourceGroup::plSourceGroup(plSourceGroup const& r)
  : Name(r.Name)
  , FullName(r.FullName)
  , GroupRegex(r.GroupRegex)
  , GroupFiles(r.GroupFiles)
  , SourceFiles(r.SourceFiles)
  , Internal(new plSourceGroupInternals(*r.Internal))
{
}

plSourceGroup& plSourceGroup::operator=(plSourceGroup const& r)
{
  if (this != &r) {
    this->Name = r.Name;
    this->FullName = r.FullName;
    this->GroupRegex = r.GroupRegex;
    this->GroupFiles = r.GroupFiles;
    this->SourceFiles = r.SourceFiles;
    // The new children are copied before reset destroys the old ones, so r may itself be a
    // descendant of this group.
    this->Internal.reset(new plSourceGroupInternals(*r.Internal));
  }
  return *this;
}

plSourceGroup::~plSourceGroup() = default;

void plSourceGroup::SetGroupRegex(const char* regex)
{
  this->GroupRegex.compile(regex ? regex : "^$");
}

void plSourceGroup::AddGroupFile(const char* name)
{
  this->GroupFiles.insert(name);
}

// Growing the vector can relocate the children, so pointers from lookupChild or the MatchChildren
// methods must not be kept across this call.
void plSourceGroup::AddChild(plSourceGroup const& child)
{
  this->Internal->GroupChildren.push_back(child);
}

plSourceGroup* plSourceGroup::lookupChild(const char* name)
{
  for (plSourceGroup& child : this->Internal->GroupChildren) {
    if (child.Name == name) {
      return &child;
    }
  }
  return nullptr;
}

bool plSourceGroup::MatchesRegex(const char* name)
{
  return this->GroupRegex.find(name);
}

bool plSourceGroup::MatchesFiles(const char* name) const
{
  return this->GroupFiles.find(name) != this->GroupFiles.end();
}

plSourceGroup* plSourceGroup::MatchChildrenFiles(const char* name)
{
  if (this->MatchesFiles(name)) {
    return this;
  }
  for (plSourceGroup& child : this->Internal->GroupChildren) {
    if (plSourceGroup* result = child.MatchChildrenFiles(name)) {
      return result;
    }
  }
  return nullptr;
}

// Depth first, with the group itself before its children: a broad expression on a parent hides
// narrower ones below it.
plSourceGroup* plSourceGroup::MatchChildrenRegex(const char* name)
{
  if (this->MatchesRegex(name)) {
    return this;
  }
  for (plSourceGroup& child : this->Internal->GroupChildren) {
    if (plSourceGroup* result = child.MatchChildrenRegex(name)) {
      return result;
    }
  }
  return nullptr;
}

void plSourceGroup::AssignSource(const plSourceFile* sf)
{
  // Duplicates are not filtered; a file assigned twice is listed twice.
  this->SourceFiles.push_back(sf);
}

std::vector<plSourceGroup> const& plSourceGroup::GetGroupChildren() const
{
  return this->Internal->GroupChildren;
}
