/*
 * Checks the whole argument list first, then walks the target names and sets all pairs on one
 * target before going to the next. SplitNamesAndPairs does the checking and SetOneTarget the
 * setting; both are static and work without a command object.
 */
#include "Commands/plSetTargetPropertiesCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"

#include <algorithm>

bool plSetTargetPropertiesCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::vector<std::string>::const_iterator props;
  std::vector<std::string> pairs;
  std::string errors;
  if (!SplitNamesAndPairs(args, props, pairs, errors)) {
    this->SetError(errors);
    return false;
  }
  for (std::vector<std::string>::const_iterator t = args.begin(); t != props;
       ++t) {
    if (!SetOneTarget(t->c_str(), pairs, this->Makefile)) {
      this->SetError("Can not find target to add properties to: " + *t);
      return false;
    }
  }
  return true;
}

bool plSetTargetPropertiesCommand::SplitNamesAndPairs(
  std::vector<std::string> const& args,
  std::vector<std::string>::const_iterator& props,
  std::vector<std::string>& pairs, std::string& errors)
{
  // The first PROPERTIES ends the names; a later one is an ordinary name or value. props points
  // into args, so args must outlive it.
  props = std::find(args.begin(), args.end(), "PROPERTIES");
  if (props != args.end()) {
    pairs.assign(props + 1, args.end());
  }
  // Without PROPERTIES, pairs stays as the caller passed it. InitialPass passes an empty one,
  // which has an even count and so reaches the next test, where the missing keyword is reported.
  if (pairs.size() % 2 != 0) {
    errors = "called with incorrect number of arguments.";
    return false;
  }
  if (pairs.empty()) {
    errors = "called with illegal arguments, maybe missing a PROPERTIES "
             "specifier?";
    return false;
  }
  return true;
}

bool plSetTargetPropertiesCommand::SetOneTarget(
  const char* tname, std::vector<std::string> const& propertyPairs,
  plMakefile* mf)
{
  plTarget* target = mf->FindTargetToUse(tname);
  if (!target) {
    return false;
  }
  // k and k + 1 are name and value: for four words the rounds are k = 0 and k = 2.
  for (std::size_t k = 0; k + 1 < propertyPairs.size(); k += 2) {
    target->SetProperty(propertyPairs[k].c_str(),
                        propertyPairs[k + 1].c_str());
    // Gets only the name, so it has to come after SetProperty has stored the value.
    target->CheckProperty(propertyPairs[k].c_str(), mf);
  }
  return true;
}

const char* plSetTargetPropertiesCommand::GetFullDocumentation()
{
  return "  set_target_properties(target1 target2 ...\n"
         "                        PROPERTIES prop1 value1\n"
         "                        prop2 value2 ...)\n"
         "Sets properties of targets, each value one argument.  Among "
         "them: OUTPUT_NAME, PREFIX and SUFFIX shape the file name; "
         "VERSION and SOVERSION give shared libraries versioned names; "
         "COMPILE_FLAGS, COMPILE_DEFINITIONS and LINK_FLAGS add flags; "
         "LINKER_LANGUAGE chooses the linking compiler; the IMPORTED_ "
         "properties locate the files of imported targets.  "
         "get_target_property() reads them back.";
}
