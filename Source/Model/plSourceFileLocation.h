#ifndef plSourceFileLocation_h
#define plSourceFileLocation_h

#include <string>

class plMakefile;

// A source name as a script wrote it, relative to one directory, with its
// directory and extension possibly still ambiguous.  Each successful
// comparison makes it more precise; it never becomes less precise.
class plSourceFileLocation
{
public:
  plSourceFileLocation(plMakefile* mf, const char* name);

  // Resolve an ambiguous directory against the current source or binary
  // directory; nothing happens when the directory is known.
  void DirectoryUseSource();
  void DirectoryUseBinary();

  bool DirectoryIsAmbiguous() const { return this->AmbiguousDirectory; }
  bool ExtensionIsAmbiguous() const { return this->AmbiguousExtension; }

  // The directory part (full once known) and the file name.
  const char* GetDirectory() const { return this->Directory.c_str(); }
  const char* GetName() const { return this->Name.c_str(); }
  plMakefile* GetMakefile() const { return this->Makefile; }

  // Whether both denote the same file; on success this one takes over what
  // the other knows better.  Two relative names of different directories
  // give an internal error and no match.
  bool Matches(plSourceFileLocation const& loc);

private:
  bool MatchesAmbiguousExtension(plSourceFileLocation const& loc) const;
  void Update(plSourceFileLocation const& loc);
  void Update(const char* name);
  void UpdateExtension(const char* name);
  void UpdateDirectory(const char* name);

  plMakefile* Makefile; // not owned
  bool AmbiguousDirectory;
  bool AmbiguousExtension;
  std::string Directory;
  std::string Name;
};

#endif
