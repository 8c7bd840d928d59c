#ifndef plKestoNSISGenerator_h
#define plKestoNSISGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// NSIS installers ("NSIS"): fills the template keys (uninstall lists,
// icons, shortcuts and, with components, sections, groups, installation
// types and dependency macros), configures the two installer templates into
// the top-level directory and compiles the script with makensis.
class plKestoNSISGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator()
  {
    return new plKestoNSISGenerator;
  }

  const char* GetNameOfClass() override { return "plKestoNSISGenerator"; }
  bool IsA(const char* type) override;
  const char* GetOutputExtension() override { return ".exe"; }
  const char* GetOutputPostfix() override { return "win32"; }
  // 1 when makensis ran and exited with 0; NSISOutput.log tells otherwise.
  int PackageFiles() override;
  // Finds and checks makensis (2.09 or newer) and builds the shortcut
  // lines; 0 on a failed check or an odd list of executables.
  int InitializeInternal() override;
  bool SupportsComponentInstallation() override { return true; }

  // Appends every directory below dir, inner ones first, then dir itself;
  // symbolic links are not entered.  Always true.
  bool GetListOfSubdirectories(const char* dir,
                               std::vector<std::string>& list);

  // The component's section; appends its three macros to macros.  Empty
  // (and nothing appended) when a downloaded component's archive fails.
  std::string CreateComponentDescription(plKestoComponent* component,
                                         std::ostream& macros);
  // The lines that select what the component depends on; each component's
  // own dependencies are walked once.
  std::string CreateSelectionDependenciesDescription(
    plKestoComponent* component, std::set<plKestoComponent*>& visited);
  // The lines that deselect what depends on the component.
  std::string CreateDeselectionDependenciesDescription(
    plKestoComponent* component, std::set<plKestoComponent*>& visited);
  // The group's block; empty for a group without members and subgroups.
  std::string CreateComponentGroupDescription(plKestoComponentGroup* group,
                                              std::ostream& macros);
  // Every newline as the six characters $\r$\n.
  static std::string TranslateNewlines(std::string text);

  // Appends the lines of KESTO_NSIS_MENU_LINKS; false after the error of
  // an odd list or a line break.
  bool CreateMenuLinks(std::ostream& create, std::ostream& remove);

private:
  // A file's path inside a quoted script string: "/" as a backslash, and
  // quotes, line breaks and "$" written as NSIS reads them literally.
  static std::string QuotedPath(std::string const& path);
  // A configured text inside a quoted script string: quotes and line
  // breaks written the NSIS way, a "$" kept for NSIS.
  static std::string QuotedText(std::string const& text);
  bool CheckVersion(const std::string& nsis);
  // Configures the installer script template into out.
  void ConfigureScript(std::string const& in, std::string const& out);
  // False after the error of an odd list of executables or a line break.
  bool CreateExecutableLinks(std::ostream& create, std::ostream& remove);
  // False, after an error naming the option, when its value holds a line
  // break: a value that goes into a quoted string of a shortcut or icon
  // line, a file name, takes one line.
  bool IsOneLine(const char* option);
  // The option's value inside a quoted string of a script line.
  std::string QuotedOption(const char* option);
  std::string UninstallFiles(bool componentMode);
  std::string UninstallDirectories(bool componentMode);
  // False after the error of a line break in an icon option.
  bool SetIconDefaults();
  // False, after an error naming it, when a component or group name is
  // not a word NSIS takes as a section's name and in variable names.
  bool SectionNamesAreIdentifiers();
  void SetComponentDefaults();
  // The download lines of a downloaded component; false after an error.
  bool CreateDownloadBlock(plKestoComponent* component, std::ostream& out);
  // Writes the command and its output; returns the log file's path.
  std::string WriteRunLog(const std::string& file, const std::string& cmd,
                          const std::string& output);
};

#endif
