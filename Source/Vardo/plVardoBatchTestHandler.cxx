/*
 * Writes a shell script that runs each pending test through srun, instead of starting the tests
 * itself. WriteBatchScript goes through PendingTests and builds each line in two halves, first the
 * srun options and then the test's command, both taken from the test's entry in PropertyRecords.
 */
#include "Vardo/plVardoBatchTestHandler.h"

#include "System/plSystemTools.h"
#include "Vardo/plProcess.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoMemCheckHandler.h"
#include "ostra/FileStream.h"

#include <cstring>
#include <fstream>

plVardoBatchTestHandler::~plVardoBatchTestHandler() = default;

void plVardoBatchTestHandler::RunTests()
{
  this->WriteBatchScript();
  this->SubmitBatchScript();
}

std::string plVardoBatchTestHandler::Quote(const std::string& word)
{
  static const char safe[] = "abcdefghijklmnopqrstuvwxyz"
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789_@%+=:,./-";
  // An empty word also needs quotes, or it would vanish from the command line.
  if (!word.empty() && word.find_first_not_of(safe) == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (char c : word) {
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

void plVardoBatchTestHandler::WriteBatchScript()
{
  this->ScriptPath = this->Driver->GetBinaryDir() + "/Testing/VardoBatch.txt";
  plsys::ofstream fout(this->ScriptPath.c_str(),
                     std::ios::out | std::ios::trunc);
  fout << "#!/bin/sh\n";
  for (const auto& pending : this->PendingTests) {
    this->WriteSrunArgs(pending.first, fout);
    this->WriteTestCommand(pending.first, fout);
    fout << "\n";
  }
  fout.flush();
}

void plVardoBatchTestHandler::WriteSrunArgs(int test, std::ostream& fout)
{
  plVardoTestHandler::plVardoTestProperties* p = this->PropertyRecords[test];
  fout << "srun " << Quote("-J=" + p->Name) << " ";
  if (p->RunSerial) {
    fout << "--exclusive ";
  }
  // The task count is written only above one: four processors give -n4, one gives nothing. Every
  // piece ends in a blank because the command follows on the same line.
  if (p->Processors > 1) {
    fout << "-n" << p->Processors << " ";
  }
}

void plVardoBatchTestHandler::WriteTestCommand(int test, std::ostream& fout)
{
  plVardoTestHandler::plVardoTestProperties* p = this->PropertyRecords[test];
  // Needs at least two entries: the program is at index 1 and its own arguments start at index 2.
  // Entry 0 is not written.
  std::vector<std::string> args = p->Arguments;
  std::string command = plSystemTools::ConvertToOutputPath(
    this->TestHandler->FindTheExecutable(args[1].c_str()).c_str());
  std::vector<std::string> words;
  if (this->TestHandler->MemoryCheckMode) {
    // The checker leads the line, as the test run starts it.
    words.push_back(static_cast<plVardoMemCheckHandler*>(this->TestHandler)
                      ->GetCheckerCommand());
  }
  this->TestHandler->GenerateTestCommand(words, test);
  words.push_back(command);
  words.insert(words.end(), args.begin() + 2, args.end());
  for (const std::string& word : words) {
    fout << Quote(word) << " ";
  }
}

void plVardoBatchTestHandler::SubmitBatchScript()
{
  plProcess sbatch;
  std::vector<std::string> args;
  args.push_back(this->ScriptPath);
  args.push_back("-o");
  args.push_back(this->Driver->GetBinaryDir() + "/Testing/VardoBatch.txt");
  sbatch.SetCommand("sbatch");
  sbatch.SetCommandArguments(args);
  // Handing the script to the queue is left to the user.
}
