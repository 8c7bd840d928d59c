#ifndef plKestoDebGenerator_h
#define plKestoDebGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <cstring>

// Debian packages ("DEB").  Registered, but its package run is not built yet: initialisation
// fails with an error.
class plKestoDebGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator() { return new plKestoDebGenerator; }

  const char* GetNameOfClass() override { return "plKestoDebGenerator"; }
  bool IsA(const char* type) override
  {
    return std::strcmp(type, "plKestoDebGenerator") == 0 || this->plKestoGenerator::IsA(type);
  }
  const char* GetOutputExtension() override { return ".deb"; }
  int InitializeInternal() override
  {
    plKestoLogger(MSG_ERROR, "The " << this->GeneratorName
                                    << " generator is not available yet");
    return 0;
  }
};

#endif
