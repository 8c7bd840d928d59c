#ifndef plExternalMakefileProjectGenerator_h
#define plExternalMakefileProjectGenerator_h

#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;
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

  // Empty for a null main name; "<extra> - <main>" or the main name alone.
  static std::string CreateFullGeneratorName(const char* globalGenerator,
                                             const char* extraGenerator);
  // The supported main generator the full name selects; null when none.
  const char* GetGlobalGeneratorName(const char* fullName) const;
  std::vector<std::string> const& GetSupportedGlobalGenerators() const
  {
    return this->SupportedGlobalGenerators;
  }

protected:
  // A dashboard step such as NightlyStart; Nightly itself is listed.
  static bool IsDashboardStepTarget(std::string const& name);
  // edit_cache is listed only for an editor other than the curses one.
  static bool ListsEditCache(plMakefile const* mf);

  // Filled by every concrete generator's constructor; never empty.
  std::vector<std::string> SupportedGlobalGenerators;
  plGlobalGenerator* GlobalGenerator = nullptr; // not owned
};

#endif
