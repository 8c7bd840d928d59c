#ifndef plDependsJava_h
#define plDependsJava_h

#include "Generators/plDepends.h"

// The Java scanner: it finds nothing.
class plDependsJava : public plDepends
{
public:
  plDependsJava() = default;

protected:
  // False, after an error, without a source.
  bool WriteDependencies(const char* src, const char* obj,
                         std::ostream& makeDepends,
                         std::ostream& internalDepends) override;
};

#endif
