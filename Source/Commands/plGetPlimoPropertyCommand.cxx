/*
 * Resolves a property name to text and stores it in the caller's variable. Three names are
 * answered from the makefile or its generator, and other names go to the global properties of the
 * running instance.
 */
#include "Commands/plGetPlimoPropertyCommand.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"

#include <set>

namespace {

// Separators are written only once some text has been collected, so an empty container gives an
// empty string, and the names A and B give "A;B" with no trailing semicolon.
template <class Container>
std::string JoinNames(Container const& names)
{
  std::string joined;
  for (std::string const& name : names) {
    if (!joined.empty()) {
      joined += ";";
    }
    joined += name;
  }
  return joined;
}

} // namespace

bool plGetPlimoPropertyCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& prop = args[1];
  // This default survives when the final property lookup returns null, so the variable is still
  // defined for an unknown name.
  std::string output = "NOTFOUND";
  plimo* driver = this->Makefile->GetPlimoInstance();
  if (prop == "VARIABLES") {
    output = JoinNames(this->Makefile->GetDefinitions(0));
  } else if (prop == "MACROS") {
    this->Makefile->GetListOfMacros(output);
  } else if (prop == "COMPONENTS") {
    // The directory's generator: script mode gives the driver none.
    plGlobalGenerator* gg =
      this->Makefile->GetLocalGenerator()->GetGlobalGenerator();
    output = JoinNames(*gg->GetInstallComponents());
  } else if (const char* value = driver->GetProperty(prop.c_str())) {
    // The three computed names are tested first, so a global property of the same name cannot be
    // read through this command.
    output = value;
  }
  this->Makefile->AddDefinition(args[0].c_str(), output.c_str());
  return true;
}

const char* plGetPlimoPropertyCommand::GetFullDocumentation()
{
  return "  get_plimo_property(VAR property)\n"
         "Stores a property of the running program in VAR: VARIABLES, the "
         "names of the visible variables and cache entries; MACROS, the "
         "names of the macros defined so far; COMPONENTS, the install "
         "components; or any global property.  A property without a value "
         "gives NOTFOUND.";
}
