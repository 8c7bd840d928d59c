#ifndef plDelayLoad_h
#define plDelayLoad_h

#include "ostra/DynamicLoader.h"

// Opens a shared library when the program first calls one of its
// functions.  The libraries behind downloads and archives load a long chain
// of others at start-up, which every short run of the tool mode would pay
// for without using them.
class plDelayLoad
{
public:
  // The function of the library.  A library or function that cannot be
  // found ends the program with the reason, as a failed start would.
  static plsys::DynamicLoader::SymbolPointer Function(const char* library,
                                                     const char* name);
};

#endif
