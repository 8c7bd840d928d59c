#ifndef plKestoTarCompressGenerator_h
#define plKestoTarCompressGenerator_h

#include "Kesto/plKestoArchiveGenerator.h"

#include <cstring>

// A tar archive compressed with compress ("TZ").
class plKestoTarCompressGenerator : public plKestoArchiveGenerator
{
public:
  plKestoTarCompressGenerator()
    : plKestoArchiveGenerator(plArchiveWrite::UnixCompress, plArchiveWrite::PaxTar)
  {
  }
  static plKestoGenerator* CreateGenerator() { return new plKestoTarCompressGenerator; }

  const char* GetNameOfClass() override { return "plKestoTarCompressGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoTarCompressGenerator") == 0 ||
      this->plKestoArchiveGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".tar.Z"; }
};

#endif
