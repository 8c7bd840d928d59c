#ifndef plKestoArchiveGenerator_h
#define plKestoArchiveGenerator_h

#include "Kesto/plKestoGenerator.h"
#include "System/plArchiveWrite.h"

#include <iosfwd>

// Writes the staged installation as one archive, or as one archive per
// component or group, through plArchiveWrite.
class plKestoArchiveGenerator : public plKestoGenerator
{
public:
  plKestoArchiveGenerator(plArchiveWrite::Compress compression,
                          plArchiveWrite::Type format);

  const char* GetNameOfClass() override { return "plKestoArchiveGenerator"; }
  bool IsA(const char* type) override;
  const char* GetOutputExtension() override = 0;
  int PackageFiles() override;
  int InitializeInternal() override;
  bool SupportsComponentInstallation() override;
  // Writes what comes before the archive data of every archive; nothing
  // here.
  virtual int GenerateHeader(std::ostream* os);

protected:
  // One archive per group, or per component when ignoreGroups.
  int PackageComponents(bool ignoreGroups);
  // One "-ALL" archive of every component, or of every grouped one.
  int PackageComponentsAllInOne(bool allComponents);
  // Adds the component's files from its own staging directory.
  int addOneComponentToArchive(plArchiveWrite& archive,
                               plKestoComponent* component);

private:
  // Header and archive writer for each component archive.
  template <typename AddEntries>
  int WriteArchive(const std::string& name, AddEntries add);
  int PackageEverything();

  plArchiveWrite::Compress Compression;
  plArchiveWrite::Type ArchiveFormat;
};

#endif
