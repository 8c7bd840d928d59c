#ifndef plKestoTGZGenerator_h
#define plKestoTGZGenerator_h

#include "Kesto/plKestoArchiveGenerator.h"

#include <cstring>

// A tar archive compressed with gzip ("TGZ").
class plKestoTGZGenerator : public plKestoArchiveGenerator
{
public:
  plKestoTGZGenerator()
    : plKestoArchiveGenerator(plArchiveWrite::Gzip, plArchiveWrite::PaxTar)
  {
  }
  static plKestoGenerator* CreateGenerator() { return new plKestoTGZGenerator; }

  const char* GetNameOfClass() override { return "plKestoTGZGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoTGZGenerator") == 0 ||
      this->plKestoArchiveGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".tar.gz"; }
};

#endif
