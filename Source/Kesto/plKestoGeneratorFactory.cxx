/*
 * Creates package generators by name. The constructor fills two maps under the same keys, one with
 * creator functions and one with descriptions, and NewGenerator looks a name up, calls its
 * creator, keeps the result and attaches the log. A generator gets the log that is set at that
 * moment, so SetLogger has to come before NewGenerator and does not reach generators made earlier.
 * The pointers handed out are valid as long as the factory lives.
 */
#include "Kesto/plKestoGeneratorFactory.h"

#include "Kesto/plKestoDebGenerator.h"
#include "Kesto/plKestoGenerator.h"
#include "Kesto/plKestoLog.h"
#include "Kesto/plKestoNSISGenerator.h"
#include "Kesto/plKestoRPMGenerator.h"
#include "Kesto/plKestoSTGZGenerator.h"
#include "Kesto/plKestoTGZGenerator.h"
#include "Kesto/plKestoTarBZip2Generator.h"
#include "Kesto/plKestoTarCompressGenerator.h"
#include "Kesto/plKestoZIPGenerator.h"
#include "System/plSystemTools.h"

#include <cstring>

plKestoGeneratorFactory::plKestoGeneratorFactory()
  : LogSink(nullptr)
{
  this->RegisterGenerator("TGZ", "Tar GZip compression",
                          plKestoTGZGenerator::CreateGenerator);
  this->RegisterGenerator("STGZ", "Self extracting Tar GZip compression",
                          plKestoSTGZGenerator::CreateGenerator);
  this->RegisterGenerator("NSIS", "Null Soft Installer",
                          plKestoNSISGenerator::CreateGenerator);
  this->RegisterGenerator("ZIP", "ZIP file format",
                          plKestoZIPGenerator::CreateGenerator);
  this->RegisterGenerator("TBZ2", "Tar BZip2 compression",
                          plKestoTarBZip2Generator::CreateGenerator);
  this->RegisterGenerator("TZ", "Tar Compress compression",
                          plKestoTarCompressGenerator::CreateGenerator);
  this->RegisterGenerator("DEB", "Debian packages",
                          plKestoDebGenerator::CreateGenerator);
  this->RegisterGenerator("RPM", "RPM packages",
                          plKestoRPMGenerator::CreateGenerator);
}

plKestoGeneratorFactory::~plKestoGeneratorFactory()
{
  // A vector's own destructor promises no order, so the generators are released one by one here,
  // leaving it only null pointers to destroy.
  for (auto& gen : this->CreatedGenerators) {
    gen.reset();
  }
}

bool plKestoGeneratorFactory::IsA(const char* type)
{
  return std::strcmp(type, "plKestoGeneratorFactory") == 0 ||
    this->plObject::IsA(type);
}

void plKestoGeneratorFactory::RegisterGenerator(
  const char* name, const char* description,
  CreateGeneratorCall createGenerator)
{
  if (!name || !createGenerator) {
    // No log is set while the constructor registers the built-in generators, hence the test. The
    // error flag is set either way, so the failure shows without a log too.
    if (this->LogSink) {
      plKesto_Log(this->LogSink, plKestoLog::MSG_ERROR,
                  "Cannot register generator");
    }
    plSystemTools::SetErrorFlag();
    return;
  }
  this->CreatorsByName[name] = createGenerator;
  this->DescriptionsByName[name] = description;
}

plKestoGenerator* plKestoGeneratorFactory::NewGenerator(const char* name)
{
  plKestoGenerator* gen = this->NewGeneratorInternal(name);
  if (!gen) {
    return nullptr;
  }
  this->CreatedGenerators.emplace_back(gen);
  gen->SetLogger(this->LogSink);
  return gen;
}

plKestoGenerator* plKestoGeneratorFactory::NewGeneratorInternal(
  const char* name)
{
  if (!name) {
    return nullptr;
  }
  // Uses find, not operator[], which would add a null creator for an unknown name. The result is
  // not recorded here; NewGenerator does that.
  auto it = this->CreatorsByName.find(name);
  return it == this->CreatorsByName.end() ? nullptr : it->second();
}
