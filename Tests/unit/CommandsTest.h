#ifndef CommandsTest_h
#define CommandsTest_h

// The directory fixture with every built-in command registered, record()
// and fail() of the test doubles kept, and helpers that run a script and
// give back what it recorded and reported.
#include "MakefileTestCommand.h"

#include "Commands/plBootstrapCommands.h"
#include "Commands/plCommands.h"

class CommandsTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    std::vector<plCommand*> commands;
    GetBootstrapCommands(commands);
    GetPredefinedCommands(commands);
    for (plCommand* c : commands) {
      this->Plimo->AddCommand(c);
    }
    this->AddCommand("record", [this](TestCommand&, auto const& args, auto&) {
      std::string line;
      for (std::string const& a : args) {
        line += "[" + a + "]";
      }
      this->Recorded.push_back(line);
      return true;
    });
    this->AddCommand("fail",
                     [](TestCommand&, auto const&, auto&) { return false; });
    this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::NEW);
  }

  // Runs the script afresh; the recorded lines joined.
  std::string Run(std::string const& text)
  {
    this->Recorded.clear();
    this->Messages.clear();
    plSystemTools::ResetErrorFlags();
    this->RunScript("t.plimo", text);
    std::string all;
    for (std::string const& r : this->Recorded) {
      all += r;
    }
    return all;
  }

  // The messages of the last run, each followed by "|", with the
  // temporary directory written <DIR>.
  std::string Reported() const
  {
    std::string messages = this->AllMessages();
    plsys::SystemTools::ReplaceString(messages, this->Dir.c_str(), "<DIR>");
    return messages;
  }
};

// A script, what it records and what it reports.
struct ScriptCase
{
  const char* Text;
  const char* Recorded;
  std::string Messages;
};

#endif
