/*
 * Builds the handler's list of tests by running the test list files as scripts. GetListOfTests
 * sets up a plimo instance whose commands carry a pointer to the handler, then reads the list of
 * the current directory. The directory commands descend through ReadDirectory, which switches the
 * working directory, and AddTest stores that directory in each record it appends to Tests.
 * TestPositions maps a name to the indices of its records, and SetTestsProperties looks names up
 * there, so a property reaches only tests added before it.
 */
#include "Vardo/plVardoTestHandler.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plCommand.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoWorkingDirectory.h"

#include "ostra/SystemTools.h"

#include <cstdlib>
#include <memory>

namespace {

// The test list of the current directory: the preferred name first; null
// when it has neither.
const char* ChooseTestFile()
{
  if (plsys::SystemTools::FileExists("VardoTestfile.plimo")) {
    return "VardoTestfile.plimo";
  }
  if (plsys::SystemTools::FileExists("TolvaTestfile.txt")) {
    return "TolvaTestfile.txt";
  }
  return nullptr;
}

// Runs the test list of dir, if it has one, with dir as the working
// directory; false when a file was there but could not be read.
bool ReadDirectory(plMakefile* mf, const std::string& dir,
                   std::string& failedFile)
{
  // Constructed before the change below, while the caller's directory is still the current one.
  plVardoWorkingDirectory back;
  plsys::SystemTools::ChangeDirectory(dir.c_str());
  // The names tried are relative, so the choice has to follow the change of directory.
  const char* name = ChooseTestFile();
  if (!name) {
    // A directory without a test list is no error; the calling command simply goes on.
    return true;
  }
  std::string file = dir + "/" + name;
  if (!mf->ReadListFile(mf->GetCurrentListFile(), file.c_str())) {
    failedFile = file;
    return false;
  }
  return true;
}

// The four commands of the test lists; each reports to its handler.
class plVardoTestListCommand : public plCommand
{
public:
  explicit plVardoTestListCommand(plVardoTestHandler* handler)
    : TestHandler(handler)
  {
  }

protected:
  // Returns false so that a command can set its error and fail in one return statement.
  bool ReadFailed(const std::string& file)
  {
    this->SetError("Could not find include file: " + file);
    return false;
  }
  plVardoTestHandler* TestHandler; // not owned
};

class plVardoSubdirCommand : public plVardoTestListCommand
{
public:
  using plVardoTestListCommand::plVardoTestListCommand;
  PL_COMMAND_TYPE(plVardoSubdirCommand, plCommand)
  plCommand* Clone() override
  {
    // The copy gets the same handler, so tests added through a clone land in the same list.
    return new plVardoSubdirCommand(this->TestHandler);
  }
  const char* GetName() override { return "subdirs"; }
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus&) override
  {
    if (args.empty()) {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
    // Taken once before the loop, so relative arguments are all joined to the directory the
    // command started in. With base /b, the arguments x and y give /b/x and /b/y, not /b/x/y.
    plVardoWorkingDirectory base;
    for (const std::string& arg : args) {
      std::string dir = plsys::SystemTools::FileIsFullPath(arg.c_str())
        ? arg
        : base.Get() + "/" + arg;
      if (!plsys::SystemTools::FileIsDirectory(dir.c_str())) {
        // An argument that is not a directory is skipped without a message, and the ones after it
        // are still read.
        continue;
      }
      std::string failed;
      if (!ReadDirectory(this->Makefile, dir, failed)) {
        // The first list that cannot be read ends the command. Tests added from earlier arguments
        // stay in the handler.
        return this->ReadFailed(failed);
      }
    }
    return true;
  }
};

class plVardoAddSubdirectoryCommand : public plVardoTestListCommand
{
public:
  using plVardoTestListCommand::plVardoTestListCommand;
  PL_COMMAND_TYPE(plVardoAddSubdirectoryCommand, plCommand)
  plCommand* Clone() override
  {
    return new plVardoAddSubdirectoryCommand(this->TestHandler);
  }
  const char* GetName() override { return "add_subdirectory"; }
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus&) override
  {
    if (args.empty()) {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
    plVardoWorkingDirectory base;
    // With one argument the build directory is the one named.
    const std::string& sub = args.size() > 1 ? args[1] : args[0];
    std::string dir = base.Get() + "/" + sub;
    if (!plsys::SystemTools::FileExists(dir.c_str())) {
      // A directory that does not exist counts as success, just as one without a test list does.
      return true;
    }
    std::string failed;
    if (!ReadDirectory(this->Makefile, dir, failed)) {
      return this->ReadFailed(failed);
    }
    return true;
  }
};

class plVardoAddTestCommand : public plVardoTestListCommand
{
public:
  using plVardoTestListCommand::plVardoTestListCommand;
  PL_COMMAND_TYPE(plVardoAddTestCommand, plCommand)
  plCommand* Clone() override
  {
    return new plVardoAddTestCommand(this->TestHandler);
  }
  const char* GetName() override { return "ADD_TEST"; }
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus&) override
  {
    // AddTest reads args[0] without a check of its own, so this count is what guards that access.
    if (args.size() < 2) {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
    return this->TestHandler->AddTest(args);
  }
};

class plVardoSetTestsPropertiesCommand : public plVardoTestListCommand
{
public:
  using plVardoTestListCommand::plVardoTestListCommand;
  PL_COMMAND_TYPE(plVardoSetTestsPropertiesCommand, plCommand)
  plCommand* Clone() override
  {
    return new plVardoSetTestsPropertiesCommand(this->TestHandler);
  }
  const char* GetName() override { return "SET_TESTS_PROPERTIES"; }
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus&) override
  {
    return this->TestHandler->SetTestsProperties(args);
  }
};

void AppendList(const std::string& value, std::vector<std::string>& list)
{
  plSystemTools::ExpandListArgument(value, list);
}

void AppendExpressions(
  const std::string& value,
  std::vector<std::pair<plsys::RegularExpression, std::string>>& list)
{
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(value, items);
  for (const std::string& item : items) {
    // One that does not compile fails its test, which names it.
    plsys::RegularExpression re;
    std::string why;
    re.compile(item.c_str(), why);
    // The pair is added whether or not the pattern compiled, so each item keeps its entry and its
    // own text.
    list.emplace_back(re, item);
  }
}

// Applies one property to a record; unknown names are ignored.
void ApplyProperty(plVardoTestHandler::plVardoTestProperties& rt,
                   const std::string& key, const std::string& val)
{
  if (key == "WILL_FAIL") {
    rt.WillFail = plSystemTools::IsOn(val.c_str());
  } else if (key == "ATTACHED_FILES") {
    AppendList(val, rt.AttachedFiles);
  } else if (key == "ATTACHED_FILES_ON_FAIL") {
    AppendList(val, rt.AttachedFilesOnFail);
  } else if (key == "RESOURCE_LOCK") {
    // AppendList fills a vector while ResourceLocks takes a range through insert, hence the detour
    // through a local list.
    std::vector<std::string> locks;
    AppendList(val, locks);
    rt.ResourceLocks.insert(locks.begin(), locks.end());
  } else if (key == "TIMEOUT") {
    // atof gives 0 for text that is not a number. TimeoutGiven tells an explicit 0 from a test
    // that never had the property set.
    rt.Timeout = atof(val.c_str());
    rt.TimeoutGiven = true;
  } else if (key == "COST") {
    rt.Cost = static_cast<float>(atof(val.c_str()));
  } else if (key == "REQUIRED_FILES") {
    AppendList(val, rt.RequiredFiles);
  } else if (key == "RUN_SERIAL") {
    rt.RunSerial = plSystemTools::IsOn(val.c_str());
  } else if (key == "FAIL_REGULAR_EXPRESSION") {
    AppendExpressions(val, rt.FailRegularExpressions);
  } else if (key == "PROCESSORS") {
    rt.Processors = atoi(val.c_str());
    // Keeps the count at 1 or more: "0", "-3" and "abc" (which atoi reads as 0) all become 1.
    rt.Processors = rt.Processors < 1 ? 1 : rt.Processors;
  } else if (key == "DEPENDS") {
    AppendList(val, rt.Depends);
  } else if (key == "ENVIRONMENT") {
    AppendList(val, rt.Environment);
  } else if (key == "LABELS") {
    AppendList(val, rt.Labels);
  } else if (key == "MEASUREMENT") {
    // Splits at the first equals sign, so "a=b=c" stores "b=c" under "a". Without a sign the whole
    // text is the key and the value is "1". A repeated key overwrites the earlier value.
    size_t pos = val.find('=');
    if (pos != std::string::npos) {
      rt.Measurements[val.substr(0, pos)] = val.substr(pos + 1);
    } else {
      rt.Measurements[val] = "1";
    }
  } else if (key == "PASS_REGULAR_EXPRESSION") {
    AppendExpressions(val, rt.PassRegularExpressions);
  } else if (key == "WORKING_DIRECTORY") {
    // Replaces the directory that AddTest took from the location of the test list.
    rt.Directory = val;
  }
}

} // namespace

void plVardoTestHandler::GetListOfTests()
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Constructing a list of tests" << std::endl);
  plimo cm;
  plGlobalGenerator gg;
  gg.SetPlimoInstance(&cm);
  // Declared after cm and gg, so it is destroyed before both of them.
  std::unique_ptr<plLocalGenerator> lg(gg.CreateLocalGenerator());
  plMakefile* mf = lg->GetMakefile();
  // Must be defined before the list is read, since the script can refer to it while it runs. The
  // same holds for the four commands below.
  mf->AddDefinition("VARDO_CONFIGURATION_TYPE",
                    this->Driver->GetConfigType().c_str());
  cm.AddCommand(new plVardoAddTestCommand(this));
  cm.AddCommand(new plVardoSubdirCommand(this));
  cm.AddCommand(new plVardoAddSubdirectoryCommand(this));
  cm.AddCommand(new plVardoSetTestsPropertiesCommand(this));

  plVardoWorkingDirectory back;
  const char* testFile = ChooseTestFile();
  // Without a readable list this returns quietly, and Tests keeps whatever it held on entry.
  if (!testFile || !mf->ReadListFile(nullptr, testFile)) {
    return;
  }
  if (!plSystemTools::GetErrorFlag() && !plSystemTools::GetFatalErrorFlag()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Done constructing a list of tests" << std::endl);
  }
}

// Returns true on every path, so a test that is left out does not stop the script that names it.
bool plVardoTestHandler::AddTest(const std::vector<std::string>& args)
{
  const std::string& name = args[0];
  plVardoLog(this->Driver, DEBUG, "Add test: " << plSystemTools::EscapeForDisplay(name)
                                  << std::endl);
  // An exclusion that comes first drops the test entirely: it gets no record and no number. The
  // later exclusion further down only marks the record, which still counts as a position in
  // ComputeTestList.
  if (this->ExcludeNamesActive && this->ExcludeNamesFirst &&
      this->ExcludesName(name)) {
    return true;
  }
  for (const std::string& ignored : this->IgnoredTests) {
    if (ignored == name) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 (this->MemoryCheckMode ? "Ignore memcheck: "
                                        : "Ignore test: ")
                   << ignored << std::endl);
      return true;
    }
  }
  plVardoTestProperties test;
  test.Name = name;
  test.Arguments = args;
  // This is the directory ReadDirectory switched to, so the record must be made while the command
  // runs.
  test.Directory = plsys::SystemTools::GetCurrentWorkingDirectory();
  plVardoLog(this->Driver, DEBUG,
             "Set test directory: " << test.Directory << std::endl);
  if (this->IncludeNamesActive && !this->IncludesName(name)) {
    test.SelectedByExpressions = false;
  } else if (this->ExcludeNamesActive && !this->ExcludeNamesFirst &&
             this->ExcludesName(name)) {
    test.SelectedByExpressions = false;
  }
  // size() is read before push_back and is therefore the index of the new record. A name added as
  // first and fourth test has the positions 0 and 3.
  this->TestPositions[name].push_back(this->Tests.size());
  this->Tests.push_back(test);
  return true;
}

bool plVardoTestHandler::SetTestsProperties(
  const std::vector<std::string>& args)
{
  std::vector<std::string> names;
  auto it = args.begin();
  for (; it != args.end() && *it != "PROPERTIES"; ++it) {
    names.push_back(*it);
  }
  // Without the PROPERTIES keyword there is nothing to apply. Past this point the iterator is on
  // the keyword, so stepping over it below is valid.
  if (it == args.end()) {
    return false;
  }
  // Takes key and value in pairs and checks that both exist. For "a PROPERTIES TIMEOUT 5 COST" the
  // timeout is set and the lone COST is ignored.
  for (++it; it != args.end() && it + 1 != args.end(); it += 2) {
    for (const std::string& name : names) {
      auto found = this->TestPositions.find(name);
      if (found == this->TestPositions.end()) {
        // Names without a record are passed over; among them are tests that AddTest ignored or
        // dropped.
        continue;
      }
      // Tests sharing a name all receive the property.
      for (size_t position : found->second) {
        ApplyProperty(this->Tests[position], *it, *(it + 1));
      }
    }
  }
  return true;
}
