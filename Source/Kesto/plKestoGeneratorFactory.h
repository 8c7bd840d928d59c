#ifndef plKestoGeneratorFactory_h
#define plKestoGeneratorFactory_h

#include "Language/plObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class plKestoGenerator;
class plKestoLog;

// Maps the generator names of KESTO_GENERATOR to the generator classes and
// owns every generator it hands out.
class plKestoGeneratorFactory : public plObject
{
public:
  typedef plKestoGenerator* (*CreateGeneratorCall)();
  typedef std::map<std::string, std::string> DescriptionsMap;

  // Registers the eight built-in generators.
  plKestoGeneratorFactory();
  ~plKestoGeneratorFactory() override;
  plKestoGeneratorFactory(const plKestoGeneratorFactory&) = delete;
  plKestoGeneratorFactory& operator=(const plKestoGeneratorFactory&) = delete;

  const char* GetNameOfClass() override { return "plKestoGeneratorFactory"; }
  bool IsA(const char* type) override;

  void SetLogger(plKestoLog* log) { this->LogSink = log; }

  // Reports a null name or creator and registers nothing; replaces an
  // earlier registration of the name.
  void RegisterGenerator(const char* name, const char* description,
                         CreateGeneratorCall createGenerator);
  // A fresh generator with the log attached, owned by the factory; null for
  // a null or unknown (case-sensitive) name.
  plKestoGenerator* NewGenerator(const char* name);
  plKestoGenerator* NewGeneratorInternal(const char* name);

  const DescriptionsMap& GetGeneratorsList() const
  {
    return this->DescriptionsByName;
  }

private:
  // In creation order; deleted in that order.
  std::vector<std::unique_ptr<plKestoGenerator>> CreatedGenerators;
  std::map<std::string, CreateGeneratorCall> CreatorsByName;
  DescriptionsMap DescriptionsByName;
  plKestoLog* LogSink; // not owned
};

#endif
