#ifndef plKestoTarBZip2Generator_h
#define plKestoTarBZip2Generator_h

#include "Kesto/plKestoArchiveGenerator.h"

#include <cstring>

// A tar archive compressed with bzip2 ("TBZ2").
class plKestoTarBZip2Generator : public plKestoArchiveGenerator
{
public:
  plKestoTarBZip2Generator()
    : plKestoArchiveGenerator(plArchiveWrite::Bzip2, plArchiveWrite::PaxTar)
  {
  }
  static plKestoGenerator* CreateGenerator() { return new plKestoTarBZip2Generator; }

  const char* GetNameOfClass() override { return "plKestoTarBZip2Generator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoTarBZip2Generator") == 0 ||
      this->plKestoArchiveGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".tar.bz2"; }
};

#endif
