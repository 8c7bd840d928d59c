// The generator's options, initialisation, module root and templates.
#include "Kesto/plKestoGenerator.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"

#include <cstring>

// OptionStore stays null until Initialize binds it. The option methods use it without a test, so
// they may be called only after that.
plKestoGenerator::plKestoGenerator()
  : VerboseChildOutput(false)
  , AllGroupsInOnePackage(false)
  , AllComponentsInOnePackage(false)
  , IgnoreComponentGroups(false)
  , LogSink(nullptr)
  , OptionStore(nullptr)
{
}

plKestoGenerator::~plKestoGenerator()
{
  this->OptionStore = nullptr;
}

std::string plKestoGenerator::ShownName(const std::string& name)
{
  return plSystemTools::EscapeForDisplay(name,
                                        plSystemTools::DisplayQuotedName);
}

bool plKestoGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoGenerator") == 0 ||
    this->plObject::IsA(type);
}

// The order decides which value wins: the project's configuration file first, then the defaults of
// the concrete generator, then those of this class. The store has to outlive the generator's use
// of it.
int plKestoGenerator::Initialize(const char* name, plMakefile* optionStore)
{
  this->OptionStore = optionStore;
  this->GeneratorName = name;
  if (!this->SetPlimoRoot()) {
    plKestoLogger(MSG_ERROR, "Cannot initialize the generator");
    return 0;
  }
  // Set before the configuration file runs, so that the file can depend on the generator's name.
  this->SetOption("KESTO_GENERATOR", this->GeneratorName.c_str());
  // Its errors show in the flags tested below.
  if (const char* config = this->GetOption("KESTO_PROJECT_CONFIG_FILE")) {
    // A copy, since the script being read may change the very option the pointer came from.
    std::string file = config;
    this->OptionStore->ReadListFile(file.c_str(), nullptr, nullptr, true);
  }
  int result = this->InitializeInternal();
  // An error flagged on the way fails the initialisation even when InitializeInternal returned 1.
  if (plSystemTools::GetErrorFlag()) {
    return 0;
  }
  // Applies only where nothing was set before: the DEB generator has already chosen "/usr", so "/"
  // is not used there.
  this->SetOptionIfNotSet("KESTO_PACKAGING_INSTALL_PREFIX", "/");
  return result;
}

void plKestoGenerator::IgnoreIncludeToplevelDirectory(const char* kind)
{
  if (this->IsOn("KESTO_INCLUDE_TOPLEVEL_DIRECTORY")) {
    plKestoLogger(MSG_WARNING, kind << " Generator cannot work with "
                                       "KESTO_INCLUDE_TOPLEVEL_DIRECTORY. "
                                       "This option will be ignored.");
    // The null value removes the option, so later tests find it undefined.
    this->SetOption("KESTO_INCLUDE_TOPLEVEL_DIRECTORY", nullptr);
  }
}

int plKestoGenerator::SetPlimoRoot()
{
  const char* root = this->OptionStore->GetDefinition("PLIMO_ROOT");
  if (!root) {
    plKestoLogger(MSG_ERROR, "Could not find PLIMO_ROOT !!!\n"
                             "Plimo has most likely not been installed "
                             "correctly.\n"
                             "Modules directory not found in");
    return 0;
  }
  // Copied into the member first: the call below writes the same variable, and its value should
  // not point into the store being changed.
  this->ModulesRoot = root;
  plKestoLogger(MSG_DEBUG, "Looking for PLIMO_ROOT: " << this->ModulesRoot);
  this->SetOption("PLIMO_ROOT", this->ModulesRoot.c_str());
  return 1;
}

// An empty value is not a null one: it leaves the option defined and empty.
void plKestoGenerator::SetOption(const char* op, const char* value)
{
  if (!op) {
    return;
  }
  if (!value) {
    this->OptionStore->RemoveDefinition(op);
    return;
  }
  plKestoLogger(MSG_DEBUG, this->GetNameOfClass() << "::SetOption(" << op
                                                   << ", " << value << ")");
  this->OptionStore->AddDefinition(op, value);
}

// An option defined as an empty string gets the default too. The store is asked directly, which
// avoids GetOption's debug line for an undefined option.
void plKestoGenerator::SetOptionIfNotSet(const char* op, const char* value)
{
  const char* current = this->OptionStore->GetDefinition(op);
  if (current && *current) {
    return;
  }
  this->SetOption(op, value);
}

// Callers have to expect null; undefined is not treated as an error here.
const char* plKestoGenerator::GetOption(const char* op)
{
  const char* value = this->OptionStore->GetDefinition(op);
  if (!value) {
    plKestoLogger(MSG_DEBUG, "Warning, GetOption return NULL for: " << op);
  }
  return value;
}

bool plKestoGenerator::IsSet(const char* name) const
{
  return this->OptionStore->IsSet(name);
}

bool plKestoGenerator::IsOn(const char* name) const
{
  return plSystemTools::IsOn(this->OptionStore->GetDefinition(name));
}

// A module that is not found and one whose reading fails both give false, so callers cannot tell
// them apart.
bool plKestoGenerator::ReadListFile(const char* moduleName)
{
  std::string path = this->OptionStore->GetModulesFile(moduleName);
  // An empty path would name the current directory.
  return !path.empty() &&
    this->OptionStore->ReadListFile(nullptr, path.c_str(), nullptr, true);
}

// The pointer leads into the member string and holds only while that stays unchanged.
const char* plKestoGenerator::GetInstallPath()
{
  if (this->InstallLocation.empty()) {
    this->InstallLocation = "/usr/local/";
  }
  return this->InstallLocation.c_str();
}

const char* plKestoGenerator::GetPackagingInstallPrefix()
{
  const char* prefix = this->GetOption("KESTO_PACKAGING_INSTALL_PREFIX");
  // The value may be null, which must not be streamed as a string; the caller still gets the null.
  plKestoLogger(MSG_DEBUG, "GetPackagingInstallPrefix: '"
                  << (prefix ? prefix : "") << "'");
  return this->GetOption("KESTO_PACKAGING_INSTALL_PREFIX");
}

std::string plKestoGenerator::FindTemplate(const char* name)
{
  plKestoLogger(MSG_DEBUG, "Look for template: " << name);
  std::string path = this->OptionStore->GetModulesFile(name);
  plKestoLogger(MSG_DEBUG, "Found template: " << path);
  return path;
}

bool plKestoGenerator::ConfigureString(const std::string& input,
                                       std::string& output)
{
  this->OptionStore->ConfigureString(input, output, true, false);
  return true;
}

// With A set to "x y" and a quote function adding brackets, "p=@A@;" becomes "p=[x y];". Only
// values pass through quote, the text around them does not. Inserted values are not searched for
// further references, as the search goes on behind the reference in the input.
std::string plKestoGenerator::ConfigureQuoted(
  std::string const& text, std::string (*quote)(const char*)) const
{
  plsys::RegularExpression reference("@([A-Za-z_0-9/.+-]+)@");
  std::string result;
  const char* in = text.c_str();
  while (reference.find(in)) {
    // Match offsets count from in, not from the start of the text, because each search begins at
    // in.
    result.append(in, reference.match_start());
    const char* value =
      this->OptionStore->GetDefinition(reference.match_text(1).c_str());
    result += quote(value ? value : "");
    in += reference.match_end();
  }
  // What is left behind the last reference, or the whole text when there was none.
  return result + in;
}

// The store reports success as 1; any other result becomes false.
bool plKestoGenerator::ConfigureFile(const char* inName, const char* outName,
                                     bool copyOnly)
{
  return this->OptionStore->ConfigureFile(inName, outName, copyOnly, true,
                                          false) == 1;
}

// The progress value is not used; only the message is logged, at verbose level.
void plKestoGenerator::DisplayVerboseOutput(const char* msg, float)
{
  plKestoLogger(MSG_VERBOSE, msg);
}

// The client data has to be stored as a plKestoGenerator pointer, since the cast back from void
// takes the address as it is.
void plKestoGeneratorProgress(const char* msg, float progress, void* data)
{
  static_cast<plKestoGenerator*>(data)->DisplayVerboseOutput(msg, progress);
}
