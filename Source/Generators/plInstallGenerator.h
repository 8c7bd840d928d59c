#ifndef plInstallGenerator_h
#define plInstallGenerator_h

#include "Generators/plScriptGenerator.h"

#include <string>
#include <vector>

// Base of the install rules: writes a rule's code inside the test of its
// component, and the FILE(INSTALL ...) statements.  The directory that
// holds a rule deletes it virtually.
class plInstallGenerator : public plScriptGenerator
{
public:
  // Null destination and component are stored empty.
  plInstallGenerator(const char* destination,
                     std::vector<std::string> const& configurations,
                     const char* component);
  ~plInstallGenerator() override;

  // One FILE(INSTALL ...) statement; type is a target kind.  Empty texts
  // leave their keyword out.
  void AddInstallRule(std::ostream& os, int type,
                      std::vector<std::string> const& files,
                      bool optional = false,
                      const char* permissionsFile = nullptr,
                      const char* permissionsDir = nullptr,
                      const char* rename = nullptr,
                      const char* literalArgs = nullptr,
                      plScriptGeneratorIndent const& indent =
                        plScriptGeneratorIndent());

  // True when no component is installed or exactly this one.
  static std::string CreateComponentTest(const char* component);
  // The destination as script text between double quotes, escaped so that
  // it is taken literally; relative ones under the install prefix.
  std::string GetInstallDestination() const;
  const char* GetDestination() const { return this->Destination.c_str(); }
  const char* GetComponent() const { return this->Component.c_str(); }
  bool InstallsForConfig(const char* config)
  {
    return this->GeneratesForConfig(config);
  }

protected:
  void GenerateScript(std::ostream& os) override;

  std::string Destination;
  std::string Component;
};

#endif
