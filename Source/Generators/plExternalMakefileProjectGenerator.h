#ifndef plExternalMakefileProjectGenerator_h
#define plExternalMakefileProjectGenerator_h

#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;
class plTarget;
struct plDocumentationEntry;

// Base of the generators of IDE project files, which run beside a main
// generator after it has written the build files.
class plExternalMakefileProjectGenerator
{
public:
  virtual ~plExternalMakefileProjectGenerator() {}

  virtual const char* GetName() const = 0;
  virtual void GetDocumentation(plDocumentationEntry& entry,
                                const char* fullName) const = 0;
  virtual void SetGlobalGenerator(plGlobalGenerator* generator)
  {
    this->GlobalGenerator = generator;
  }
  virtual void Generate() = 0;
  // False, after a fatal error for each, when a name the project files
  // would hold is one XML cannot hold; called before any file is written.
  virtual bool CheckNames() const { return true; }

  // Empty for a null main name; "<extra> - <main>" or the main name alone.
  static std::string CreateFullGeneratorName(const char* globalGenerator,
                                             const char* extraGenerator);
  // The supported main generator the full name selects; null when none.
  const char* GetGlobalGeneratorName(const char* fullName) const;
  std::vector<std::string> const& GetSupportedGlobalGenerators() const
  {
    return this->SupportedGlobalGenerators;
  }

  // The text with &, <, > and " as entities, and tab, line feed and
  // carriage return as character references.  A byte that is not UTF-8, or
  // a character XML cannot hold, becomes U+FFFD, so the file stays
  // well-formed; CheckNames refuses such names of files before.
  static std::string EscapeForXML(std::string const& text);
  // Why XML cannot hold the text ("holds the control byte 0x01"), or
  // empty when it can.
  static std::string FindXMLTextProblem(std::string const& text);
  // The full paths of the target's PUBLIC_HEADER files, relative names
  // taken in its source directory.
  static std::vector<std::string> GetPublicHeaders(plTarget& target);

protected:
  // A dashboard step such as NightlyStart; Nightly itself is listed.
  static bool IsDashboardStepTarget(std::string const& name);
  // edit_cache is listed only for an editor other than the curses one.
  static bool ListsEditCache(plMakefile const* mf);
  // CheckNames for files of the kind named by files ("A CodeBlocks project
  // file"): the directories, list files, include directories, projects and
  // targets of the build tree, the sources of the targets that build a
  // file, and with publicHeaders their PUBLIC_HEADER files.
  bool CheckXMLNames(const char* files, bool publicHeaders) const;

protected:
  // Filled by every concrete generator's constructor; never empty.
  std::vector<std::string> SupportedGlobalGenerators;
  plGlobalGenerator* GlobalGenerator = nullptr; // not owned
};

#endif
