#ifndef plKestoDebGenerator_h
#define plKestoDebGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <string>
#include <vector>

// Debian binary packages ("DEB"): the control file, the checksums and the
// data and control archives, joined into an ar archive.  The member files
// are written beside the staged tree, into DebMembers/ of the top-level
// directory, so that no staged file is replaced or packed by mistake.
class plKestoDebGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator() { return new plKestoDebGenerator; }

  const char* GetNameOfClass() override { return "plKestoDebGenerator"; }
  bool IsA(const char* type) override;
  const char* GetOutputExtension() override { return ".deb"; }
  // The /usr prefix and the DESTDIR staging unless configured.
  int InitializeInternal() override;
  // 0 after writing Deb.log when a child command or the ar file fails.
  int PackageFiles() override;

  // A control-file value: the first line with text, then each further
  // line after a blank, a blank one as " ."; carriage returns and blank
  // lines at either end are dropped.
  static std::string ControlValue(const std::string& value);
  // A folded field's value: the lines with text, each after the first
  // following a blank; blank lines and carriage returns are dropped.
  static std::string FoldedValue(const std::string& value);
  // Empty when the package name, lower-cased as the Package field writes
  // it, is one dpkg accepts and was lower case already; else the warning.
  static std::string PackageNameWarning(const std::string& name);

private:
  // The control file's text; false after an error naming the option
  // when the value of a one-line field holds more than one line.
  bool ControlText(std::string& control);
  // Runs one child; on failure writes Deb.log and logs the problem of the
  // named tool.  An empty program (PLIMO_COMMAND undefined) fails.
  bool RunChild(const std::vector<std::string>& argv,
                const std::string& shown, const std::string& dir,
                const char* tool, std::string& output);
  bool WriteChecksums(const std::string& exe, const std::string& file);
  bool MakeDataArchive(const std::string& exe, const std::string& archive);
  bool MakeControlArchive(const std::string& exe, const std::string& dir);
  // Replaces Deb.log by the text; returns its path.
  std::string WriteLog(const std::string& text);
};

// Writes the ar archive of the member files, in order.  0 on success; -1
// when a member could not be opened or examined (the others are written);
// -2 when writing a member failed or its size or time does not fit the
// header (later members are left out); -3 when the archive cannot be
// positioned; -4 when it cannot be created.
int ar_append(const char* archive, const std::vector<std::string>& files);

#endif
