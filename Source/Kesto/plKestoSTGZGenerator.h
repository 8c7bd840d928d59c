#ifndef plKestoSTGZGenerator_h
#define plKestoSTGZGenerator_h

#include "Kesto/plKestoTGZGenerator.h"

// A self-extracting installer: a shell script configured from the module
// path's header template, followed by a gzip-compressed tar archive.
class plKestoSTGZGenerator : public plKestoTGZGenerator
{
public:
  static plKestoGenerator* CreateGenerator()
  {
    return new plKestoSTGZGenerator;
  }

  const char* GetNameOfClass() override { return "plKestoSTGZGenerator"; }
  bool IsA(const char* type) override;
  const char* GetOutputExtension() override { return ".sh"; }
  // Fails when the module path holds no header template.
  int InitializeInternal() override;
  // Every produced script is made executable.
  int PackageFiles() override;
  int GenerateHeader(std::ostream* os) override;
};

#endif
