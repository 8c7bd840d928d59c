#ifndef plKestoNSISGenerator_h
#define plKestoNSISGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <cstring>

// NSIS installers ("NSIS").  Registered, but its package run is not built yet: initialisation
// fails with an error.
class plKestoNSISGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator() { return new plKestoNSISGenerator; }

  const char* GetNameOfClass() override { return "plKestoNSISGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoNSISGenerator") == 0 || this->plKestoGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".exe"; }
  int InitializeInternal() override
  {
    plKestoLogger(MSG_ERROR, "The " << this->GeneratorName
                                    << " generator is not available yet");
    return 0;
  }
};

#endif
