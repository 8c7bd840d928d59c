/*
 * Gives makefile tests a small command language and collects what it does, so a test can write a
 * script, run it and compare results. The fixture builds a plimo with one global generator and one
 * directory, then registers commands whose behaviour is a lambda. Scripts run through the
 * makefile. Their effects come back through three lists on the fixture: words passed to record,
 * error texts and error titles. The block command installs a blocker that takes over the following
 * calls until its endblock, then hands them back to the makefile. Error collection relies on a
 * process-wide callback, so setup and teardown must stay paired.
 */
#ifndef MakefileTestCommand_h
#define MakefileTestCommand_h

// Test doubles for driving plMakefile through its real interfaces: a command
// whose behaviour is a lambda, a block recorder, and a fixture with a driver,
// a generic global generator and one directory in a fresh temporary tree.

#include "Driver/plCacheManager.h"
#include "Language/plCommand.h"
#include "Language/plExecutionStatus.h"
#include "Language/plFunctionBlocker.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"
#include "Model/plCustomCommandLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The text with every run of blanks and line breaks made one blank, so a
// test can look for a sentence wherever the message wrapped it.
inline std::string FlatMessage(std::string const& text)
{
  std::string flat;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n';
    if (!blank) {
      // A blank is added only after a non-blank, so leading blanks vanish and a trailing run
      // leaves one: "a \n  b\n" becomes "a b ". Tabs are kept as they are.
      flat += c;
    } else if (!flat.empty() && flat.back() != ' ') {
      flat += ' ';
    }
  }
  return flat;
}

// One command line of the given words.
inline plCustomCommandLines CommandLinesOf(std::vector<std::string> const& w)
{
  plCustomCommandLine line;
  line.insert(line.end(), w.begin(), w.end());
  plCustomCommandLines lines;
  lines.push_back(line);
  return lines;
}

class TestCommand : public plCommand
{
public:
  // The body receives the command object itself, which is how a lambda reaches GetMakefile() and
  // SetError().
  typedef std::function<bool(TestCommand&, std::vector<std::string> const&,
                             plExecutionStatus&)>
    Body;

  TestCommand(std::string name, Body body, bool scriptable = true)
    : Name(std::move(name))
    , Run(std::move(body))
    , Scriptable(scriptable)
  {
  }

  plCommand* Clone() override
  {
    TestCommand* c = new TestCommand(this->Name, this->Run, this->Scriptable);
    // The constructor does not take the hook, so it has to be copied here or a clone would report
    // no final pass. Copied lambdas still share whatever they captured by pointer or reference.
    c->FinalPassHook = this->FinalPassHook;
    return c;
  }
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override
  {
    return this->Run(*this, args, status);
  }
  bool IsScriptable() override { return this->Scriptable; }
  const char* GetName() override { return this->Name.c_str(); }
  // True only when a hook is set. FinalPass() calls the hook unchecked, and calling an empty
  // std::function throws.
  bool HasFinalPass() const override { return bool(this->FinalPassHook); }
  void FinalPass() override { this->FinalPassHook(); }

  std::function<void()> FinalPassHook;

private:
  std::string Name;
  Body Run;
  bool Scriptable;
};

// Records the calls between block(...) and the matching endblock(...), then
// runs them once.
class TestBlocker : public plFunctionBlocker
{
public:
  explicit TestBlocker(std::vector<plListFileArgument> const& args)
    : Args(args)
  {
  }

  // Depth counts nested blocks that are still open. For block, block, endblock, endblock, the
  // opening call is not counted, the inner block raises Depth to 1, the inner endblock lowers it
  // to 0 and is recorded, and the last endblock finds 0 and starts the replay. Names are compared
  // in lower case, so Block and ENDBLOCK work too.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override
  {
    std::string name = plsys::SystemTools::LowerCase(lff.Name);
    if (name == "block") {
      ++this->Depth;
    } else if (name == "endblock" && this->Depth-- == 0) {
      // The blocker leaves the makefile before the replay, otherwise the replayed calls would be
      // offered to it again. Holding the returned pointer keeps this object, and the Calls being
      // looped over, alive until the function returns.
      std::unique_ptr<plFunctionBlocker> self =
        mf.RemoveFunctionBlocker(this, lff);
      for (plListFileFunction const& f : this->Calls) {
        // Each call gets its own status. A return() inside the block ends the replay and is passed
        // on to the status of the enclosing call.
        plExecutionStatus st;
        mf.ExecuteCommand(f, st);
        if (st.GetReturnInvoked()) {
          status.SetReturnInvoked(true);
          break;
        }
      }
      return true;
    }
    this->Calls.push_back(lff);
    return true;
  }

  bool ShouldRemove(const plListFileFunction& lff, plMakefile&) override
  {
    // An endblock matches when it has no arguments or repeats those of the opening block.
    return lff.Arguments.empty() || lff.Arguments == this->Args;
  }

private:
  std::vector<plListFileArgument> Args;
  std::vector<plListFileFunction> Calls;
  int Depth = 0;
};

class MakefileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-mf-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // mkdtemp replaces the X characters in the buffer, so the name can be copied only after the
    // call.
    this->Dir = tmpl;
    plSystemTools::ResetErrorFlags();
    // The callback is installed before the plimo is created, so messages from its setup are
    // collected as well.
    plSystemTools::SetErrorCallback(&MakefileTest::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->SetHomeDirectory(this->Dir.c_str());
    this->Plimo->SetHomeOutputDirectory((this->Dir + "/build").c_str());
    this->Plimo->SetGlobalGenerator(new plGlobalGenerator);
    this->GG = this->Plimo->GetGlobalGenerator();
    plLocalGenerator* lg = this->GG->CreateLocalGenerator();
    this->GG->AddLocalGenerator(lg);
    this->LG = lg;
    this->MF = lg->GetMakefile();
    this->MF->SetStartDirectory(this->Dir.c_str());
    this->MF->SetStartOutputDirectory((this->Dir + "/build").c_str());
    this->AddStandardCommands();
  }

  void TearDown() override
  {
    // The plimo goes first, while the callback can still store what its destruction reports. The
    // callback is then detached because its data pointer refers to this fixture, which is about to
    // end.
    this->Plimo.reset();
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  static void Collect(const char* m, const char* title, bool&, void* data)
  {
    MakefileTest* self = static_cast<MakefileTest*>(data);
    self->Messages.push_back(m);
    // A null title is stored as an empty string, so Titles and Messages keep matching indexes.
    self->Titles.push_back(title ? title : "");
  }

  void AddCommand(std::string const& name, TestCommand::Body body,
                  bool scriptable = true)
  {
    this->Plimo->AddCommand(new TestCommand(name, std::move(body), scriptable));
  }

  // record(...) appends its words to Recorded, each list in brackets;
  // set(NAME VALUE) defines; return() returns; fail() fails silently;
  // include(FILE) reads a file relative to the directory; block/endblock.
  void AddStandardCommands()
  {
    // One call adds one entry, even without words: record(a b) gives "[a][b]" and record() gives
    // "".
    this->AddCommand("record", [this](TestCommand&, auto const& args, auto&) {
      std::string line;
      for (std::string const& a : args) {
        line += "[" + a + "]";
      }
      this->Recorded.push_back(line);
      return true;
    });
    this->AddCommand("set", [](TestCommand& c, auto const& args, auto&) {
      // One word removes the variable, and words after the second are ignored.
      if (args.size() == 1) {
        c.GetMakefile()->RemoveDefinition(args[0].c_str());
      } else if (args.size() > 1) {
        c.GetMakefile()->AddDefinition(args[0].c_str(), args[1].c_str());
      }
      return true;
    });
    this->AddCommand("return", [](TestCommand&, auto const&, auto& status) {
      status.SetReturnInvoked(true);
      return true;
    });
    this->AddCommand("fail",
                     [](TestCommand&, auto const&, auto&) { return false; });
    this->AddCommand("include", [](TestCommand& c, auto const& args, auto&) {
      plMakefile* mf = c.GetMakefile();
      // The result of the read is not passed on, so include succeeds as a command whatever
      // ReadListFile returns. It needs at least one argument.
      bool noScope = args.size() > 1 && args[1] == "NO_POLICY_SCOPE";
      mf->ReadListFile(mf->GetCurrentListFile(), args[0].c_str(), nullptr,
                       noScope);
      return true;
    });
    this->AddCommand("block", [](TestCommand& c, auto const& args, auto&) {
      std::vector<plListFileArgument> opening;
      for (std::string const& a : args) {
        opening.push_back(plListFileArgument(a, false, "", 0));
      }
      c.GetMakefile()->AddFunctionBlocker(new TestBlocker(opening));
      return true;
    });
    // A blocker consumes the endblock that matches it, so this body runs only for one without an
    // open block.
    this->AddCommand("endblock", [](TestCommand& c, auto const&, auto&) {
      c.SetError("without block");
      return false;
    });
  }

  // Writes a file below the temporary directory; returns its full path.
  std::string Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    // The stream closes when the function returns, so the text is on disk before a caller reads
    // the file.
    std::ofstream out(path.c_str());
    out << text;
    return path;
  }

  // Runs a script as -P does.
  bool RunScript(std::string const& name, std::string const& text)
  {
    std::string path = this->Write(name, text);
    return this->MF->ReadListFile(nullptr, path.c_str());
  }

  static std::string Flat(std::string const& text)
  {
    return FlatMessage(text);
  }

  std::string AllMessages() const
  {
    std::string all;
    for (std::string const& m : this->Messages) {
      all += m;
      all += "|";
    }
    return all;
  }

  std::string Dir;
  std::unique_ptr<plimo> Plimo;
  // These three pointers are not deleted by the fixture and must not be used once Plimo is reset.
  plGlobalGenerator* GG = nullptr;
  plLocalGenerator* LG = nullptr;
  plMakefile* MF = nullptr;
  std::vector<std::string> Messages;
  std::vector<std::string> Titles;
  std::vector<std::string> Recorded;
};

#endif
