#ifndef plKestoRPMGenerator_h
#define plKestoRPMGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <cstring>

// RPM packages ("RPM").  Registered, but its package run is not built yet: initialisation
// fails with an error.
class plKestoRPMGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator() { return new plKestoRPMGenerator; }

  const char* GetNameOfClass() override { return "plKestoRPMGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoRPMGenerator") == 0 || this->plKestoGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".rpm"; }
  int InitializeInternal() override
  {
    plKestoLogger(MSG_ERROR, "The " << this->GeneratorName
                                    << " generator is not available yet");
    return 0;
  }
};

#endif
