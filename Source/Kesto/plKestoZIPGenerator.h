#ifndef plKestoZIPGenerator_h
#define plKestoZIPGenerator_h

#include "Kesto/plKestoArchiveGenerator.h"

#include <cstring>

// A zip file ("ZIP").
class plKestoZIPGenerator : public plKestoArchiveGenerator
{
public:
  plKestoZIPGenerator()
    : plKestoArchiveGenerator(plArchiveWrite::NoCompression, plArchiveWrite::Zip)
  {
  }
  static plKestoGenerator* CreateGenerator() { return new plKestoZIPGenerator; }

  const char* GetNameOfClass() override { return "plKestoZIPGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoZIPGenerator") == 0 ||
      this->plKestoArchiveGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".zip"; }
};

#endif
