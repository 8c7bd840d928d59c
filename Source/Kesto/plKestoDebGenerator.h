#ifndef plKestoDebGenerator_h
#define plKestoDebGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <string>
#include <vector>

// Debian binary packages ("DEB"): the control file, the checksums and the
// data and control archives, joined into an ar archive.  The member files
// are written beside the staged tree, into DebMembers/ of the top-level
// directory, so that no staged file is replaced or packed by mistake.
// Whoever builds the package, its entries belong to root.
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

private:
  // The first path components below the packaging root, each once, in the
  // order of the first staged file below them.
  std::vector<std::string> TopEntries() const;
  // The control file's text, its size counted over the tops; false after
  // an error naming the option whose value dpkg-deb would refuse, the
  // warnings of the others logged (plKestoDebFields).
  bool ControlText(const std::vector<std::string>& tops,
                   std::string& control);
  // Writes a member file of mode 0644; false after an error.
  bool WriteMember(const std::string& file, const std::string& text);
  // False after an error naming the file.
  bool SetMode(const std::string& file, unsigned long mode);
  // Writes the gzip-compressed tar archive of the names below dir, each
  // entry named "./" and its path, as dpkg reads it: GNU long names, every
  // entry owned by root.  False after an error naming the archive.
  bool MakeArchive(const std::string& archive, const std::string& dir,
                   const std::vector<std::string>& names);
  // Runs one child; on failure writes Deb.log and logs the problem of the
  // named tool.  An empty program (PLIMO_COMMAND undefined) fails.
  bool RunChild(const std::vector<std::string>& argv,
                const std::string& shown, const std::string& dir,
                const char* tool, std::string& output);
  // md5sums from as few runs of "plimo -E md5sum" as the command lines
  // allow; false after a failed run (see RunChild).
  bool WriteChecksums(const std::string& exe, const std::string& file);
  // Runs one md5sum over the files and appends its lines, each path made
  // relative to the packaging root.
  bool RunChecksums(const std::string& exe,
                    const std::vector<std::string>& files, std::string& sums);
  // control, md5sums and the extra control files, copied into dir: the
  // maintainer scripts of mode 0755, the others 0644.
  bool MakeControlArchive(const std::string& dir);
  // Copies a file of KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA; false after an
  // error naming it and why it cannot be read or copied.
  bool CopyControlFile(const std::string& path, const std::string& dest);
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
