/*
 * Runs a whole dashboard that a script describes by variables alone. RunCurrentScript reads the
 * variables into members through ExtractVariables, then calls RunConfigurationDashboard once or,
 * with a continuous duration, again until the time is up. One dashboard checks out the sources,
 * optionally moves both trees aside as backups, prepares the binary directory and hands over to
 * ConfigureAndTest, which runs the child commands. Failures come back as non-zero numbers, and a
 * step that fails once backups exist puts the old trees back first. The Makefile member must be
 * set beforehand, since it is used at once.
 */
#include "Vardo/plVardoScriptHandler.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string OrNull(const std::string& s)
{
  return s.empty() ? "(Null)" : s;
}

// Moves an existing tree aside; false after a report when that fails.
bool MoveTree(const std::string& from, const std::string& to)
{
  // A missing tree counts as moved: there is nothing to keep, and RestoreTree later finds no
  // backup and leaves the new tree alone.
  if (!plsys::SystemTools::FileExists(from.c_str()) ||
      plSystemTools::RenameFile(from.c_str(), to.c_str())) {
    return true;
  }
  plSystemTools::Error("Cannot move ", from.c_str(), " to ", to.c_str());
  return false;
}

// Puts a backup back in place of the tree; nothing without a backup.
void RestoreTree(const std::string& backup, const std::string& dir)
{
  if (!plsys::SystemTools::FileExists(backup.c_str())) {
    return;
  }
  // The tree left by the failed run has to go first, because a rename cannot replace a filled
  // directory.
  if (plsys::SystemTools::FileExists(dir.c_str())) {
    plsys::SystemTools::RemoveADirectory(dir.c_str());
  }
  plSystemTools::RenameFile(backup.c_str(), dir.c_str());
}

void RemoveTreeIfExists(const std::string& dir)
{
  if (plsys::SystemTools::FileExists(dir.c_str())) {
    plsys::SystemTools::RemoveADirectory(dir.c_str());
  }
}

} // namespace

int plVardoScriptHandler::RunCurrentScript()
{
  this->Makefile->AddDefinition("VARDO_RUN_CURRENT_SCRIPT", "OFF");
  plSystemTools::s_RunCommandHideConsole = true;
  int result = this->ExtractVariables();
  if (result) {
    return result;
  }
  // Set in this process before any child starts, so that the checkout, configure and test commands
  // inherit the entries.
  if (!this->VardoEnv.empty()) {
    std::vector<std::string> envArgs;
    plSystemTools::ExpandListArgument(this->VardoEnv, envArgs);
    for (const std::string& entry : envArgs) {
      plsys::SystemTools::PutEnv(entry.c_str());
    }
  }
  // A negative duration means no continuous mode: one dashboard runs and its result is returned,
  // without any waiting.
  if (this->ContinuousDuration < 0) {
    return this->RunConfigurationDashboard();
  }

  this->UpdateElapsedTime();
  // The end is fixed once and tested only between dashboards, so a running dashboard is not cut
  // short and a duration of 0 still gives one.
  double ending_time =
    plsys::SystemTools::GetTime() + this->ContinuousDuration;
  if (this->EmptyBinDirOnce) {
    this->EmptyBinDir = true;
  }
  do {
    double interval = plsys::SystemTools::GetTime();
    result = this->RunConfigurationDashboard();
    interval = plsys::SystemTools::GetTime() - interval;
    // Start times are kept at least MinimumInterval apart. With 600 seconds, a dashboard that took
    // 150 is followed by a sleep of 450; the test also keeps the difference positive for the
    // unsigned cast.
    if (interval < this->MinimumInterval) {
      SleepInSeconds(
        static_cast<unsigned int>(this->MinimumInterval - interval));
    }
    if (this->EmptyBinDirOnce) {
      this->EmptyBinDir = false;
    }
  } while (plsys::SystemTools::GetTime() < ending_time);
  // The result is that of the last dashboard; an earlier failure neither stops the loop nor shows
  // up here.
  return result;
}

// Copies the script's variables into members, then checks them. It returns at the first problem:
// 12 for extra updates without an update command, 3 for a backup without a checkout command, 4 for
// a missing required setting.
int plVardoScriptHandler::ExtractVariables()
{
  plMakefile* mf = this->Makefile;
  this->SourceDir = mf->GetSafeDefinition("VARDO_SOURCE_DIRECTORY");
  this->BinaryDir = mf->GetSafeDefinition("VARDO_BINARY_DIRECTORY");
  plsys::SystemTools::AddKeepPath(this->SourceDir.c_str());
  plsys::SystemTools::AddKeepPath(this->BinaryDir.c_str());

  this->VardoCmd = mf->GetSafeDefinition("VARDO_COMMAND");
  this->CVSCheckOut = mf->GetSafeDefinition("VARDO_CVS_CHECKOUT");
  this->VardoRoot = mf->GetSafeDefinition("VARDO_DASHBOARD_ROOT");
  this->UpdateCmd = mf->GetSafeDefinition("VARDO_UPDATE_COMMAND");
  if (this->UpdateCmd.empty()) {
    this->UpdateCmd = mf->GetSafeDefinition("VARDO_CVS_COMMAND");
  }
  this->VardoEnv = mf->GetSafeDefinition("VARDO_ENVIRONMENT");
  this->InitialCache = mf->GetSafeDefinition("VARDO_INITIAL_CACHE");
  this->PlimoCmd = mf->GetSafeDefinition("VARDO_PLIMO_COMMAND");
  this->PlimoOutFile = mf->GetSafeDefinition("VARDO_PLIMO_OUTPUT_FILE_NAME");

  this->Backup = mf->IsOn("VARDO_BACKUP_AND_RESTORE");
  this->EmptyBinDir = mf->IsOn("VARDO_START_WITH_EMPTY_BINARY_DIRECTORY");
  this->EmptyBinDirOnce =
    mf->IsOn("VARDO_START_WITH_EMPTY_BINARY_DIRECTORY_ONCE");

  const char* minInterval =
    mf->GetDefinition("VARDO_CONTINUOUS_MINIMUM_INTERVAL");
  const char* contDuration = mf->GetDefinition("VARDO_CONTINUOUS_DURATION");

  char updateVar[40];
  // Numbers 1 to 9 are looked up independently, so a gap is allowed: with only 1 and 3 defined,
  // both are collected in that order.
  for (int i = 1; i < 10; ++i) {
    snprintf(updateVar, sizeof(updateVar), "VARDO_EXTRA_UPDATES_%i", i);
    const char* updateVal = mf->GetDefinition(updateVar);
    if (!updateVal) {
      continue;
    }
    if (this->UpdateCmd.empty()) {
      plSystemTools::Error(updateVar,
                           " specified without specifying VARDO_CVS_COMMAND.");
      return 12;
    }
    this->ExtraUpdates.push_back(updateVal);
  }

  // A backup moves the source tree away, and only the checkout command can create a new one.
  if (this->Backup && this->CVSCheckOut.empty()) {
    plSystemTools::Error("Backup was requested without specifying "
                         "VARDO_CVS_CHECKOUT.");
    return 3;
  }
  if (this->SourceDir.empty() || this->BinaryDir.empty() ||
      this->VardoCmd.empty()) {
    std::string msg = "VARDO_SOURCE_DIRECTORY = " + OrNull(this->SourceDir) +
      "\nVARDO_BINARY_DIRECTORY = " + OrNull(this->BinaryDir) +
      "\nVARDO_COMMAND = " + OrNull(this->VardoCmd);
    plSystemTools::Error(
      "Some required settings in the configuration file were missing:\n",
      msg.c_str());
    return 4;
  }
  // The checkout runs in this directory before the source tree exists, so the default is the
  // parent: /d/proj gives /d.
  if (this->VardoRoot.empty()) {
    this->VardoRoot = plsys::SystemTools::GetFilenamePath(this->SourceDir);
  }
  // The script gives minutes and the members hold seconds: "1.5" becomes 90. An undefined variable
  // leaves the earlier member value in place.
  if (minInterval) {
    this->MinimumInterval = 60 * atof(minInterval);
  }
  if (contDuration) {
    this->ContinuousDuration = 60.0 * atof(contDuration);
  }
  this->UpdateElapsedTime();
  return 0;
}

bool plVardoScriptHandler::RunChild(const std::string& command,
                                    const std::string& dir,
                                    std::string& output, int& retVal)
{
  // Callers reuse the same variables for several commands, so nothing from the previous child may
  // remain.
  output.clear();
  retVal = 0;
  bool res = plSystemTools::RunSingleCommand(
    command.c_str(), &output, &retVal, dir.c_str(), this->VerboseOutput, 0);
  return res;
}

// Does nothing when the source tree exists or no checkout command is set. That makes it callable
// at several points of a dashboard: it acts only where the tree was missing, moved aside or
// erased.
int plVardoScriptHandler::CheckOutSourceDir()
{
  if (plsys::SystemTools::FileExists(this->SourceDir.c_str()) ||
      this->CVSCheckOut.empty()) {
    return 0;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Run cvs: " << this->CVSCheckOut << std::endl);
  std::string output;
  int retVal;
  if (!this->RunChild(this->CVSCheckOut, this->VardoRoot, output, retVal) ||
      retVal != 0) {
    plSystemTools::Error("Unable to perform cvs checkout:\n",
                         output.c_str());
    return 6;
  }
  return 0;
}

int plVardoScriptHandler::BackupDirectories()
{
  this->BackupSourceDir = this->SourceDir + "_PlimoBackup";
  this->BackupBinaryDir = this->BinaryDir + "_PlimoBackup";
  if (!this->Backup) {
    return 0;
  }
  // Frees the backup names, which the renames below need.
  RemoveTreeIfExists(this->BackupSourceDir);
  RemoveTreeIfExists(this->BackupBinaryDir);
  // A tree that cannot be moved aside ends the run with nothing changed.
  if (!MoveTree(this->SourceDir, this->BackupSourceDir)) {
    return 13;
  }
  // When both directories are the same, the first move already took the tree; this call finds
  // nothing to move and succeeds.
  if (!MoveTree(this->BinaryDir, this->BackupBinaryDir)) {
    RestoreTree(this->BackupSourceDir, this->SourceDir);
    return 13;
  }
  // The source directory has just been moved away, so this really checks out a new tree.
  int result = this->CheckOutSourceDir();
  if (result) {
    this->RestoreBackupDirectories();
  }
  return result;
}

void plVardoScriptHandler::RestoreBackupDirectories()
{
  if (!this->Backup) {
    return;
  }
  RestoreTree(this->BackupSourceDir, this->SourceDir);
  RestoreTree(this->BackupBinaryDir, this->BinaryDir);
}

// Each entry is a list of a directory and the update arguments: "/d/lib;-dAP" runs the update
// command with "update -dAP" in /d/lib. The first failure is reported and ends the updates, but
// the result stays 0 and the dashboard goes on.
int plVardoScriptHandler::PerformExtraUpdates()
{
  for (const std::string& entry : this->ExtraUpdates) {
    std::vector<std::string> cvsArgs;
    plSystemTools::ExpandListArgument(entry, cvsArgs);
    // Entries that do not split into exactly two parts are skipped without a message.
    if (cvsArgs.size() != 2) {
      continue;
    }
    std::string fullCommand = this->UpdateCmd + " update " + cvsArgs[1];
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Run Update: " << fullCommand << std::endl);
    std::string output;
    int retVal;
    if (!this->RunChild(fullCommand, cvsArgs[0], output, retVal) ||
        retVal != 0) {
      plSystemTools::Error("Unable to perform extra updates:\n", entry.c_str(),
                           "\nWith output:\n", output.c_str());
      return 0;
    }
  }
  return 0;
}

// Creates PlimoCache.txt in the directory, which is also the file EmptyBinaryDirectory looks for
// before it agrees to remove a tree.
bool plVardoScriptHandler::WriteInitialCache(const char* directory,
                                             const char* text)
{
  std::string cacheFile = std::string(directory) + "/PlimoCache.txt";
  plGeneratedFileStream fout(cacheFile.c_str());
  if (!fout) {
    return false;
  }
  if (text) {
    fout.write(text, static_cast<std::streamsize>(strlen(text)));
  }
  fout.Close();
  return true;
}

int plVardoScriptHandler::RunConfigurationDashboard()
{
  int result = this->CheckOutSourceDir();
  if (result) {
    return result;
  }
  // No restore is needed on failure here, since BackupDirectories undoes its own moves.
  result = this->BackupDirectories();
  if (result) {
    return result;
  }
  // A tree that cannot be removed is only logged; the dashboard then continues with what is there.
  if (this->EmptyBinDir &&
      !EmptyBinaryDirectory(this->BinaryDir.c_str())) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Problem removing the binary directory" << std::endl);
  }
  // An in-source directory is left missing on purpose: once it existed, CheckOutSourceDir below
  // would take it for a source tree and do nothing.
  if (!plsys::SystemTools::FileExists(this->BinaryDir.c_str()) &&
      this->SourceDir != this->BinaryDir &&
      !plsys::SystemTools::MakeDirectory(this->BinaryDir.c_str())) {
    plSystemTools::Error("Unable to create the binary directory:\n",
                         this->BinaryDir.c_str());
    this->RestoreBackupDirectories();
    return 7;
  }
  if (this->EmptyBinDir && this->SourceDir == this->BinaryDir) {
    // No backup can exist in this branch, because ExtractVariables refuses a backup without a
    // checkout command.
    if (this->CVSCheckOut.empty()) {
      plSystemTools::Error(
        "You have specified the source and binary directories to be the "
        "same (an in source build). You have also specified that the "
        "binary directory is to be erased. This means that the source will "
        "have to be checked out from CVS. But you have not specified "
        "VARDO_CVS_CHECKOUT");
      return 8;
    }
    result = this->CheckOutSourceDir();
    if (result) {
      this->RestoreBackupDirectories();
      return result;
    }
  }
  this->PerformExtraUpdates();
  // Must come after the emptying, which would delete the file, and before the configure command
  // that runs in this directory.
  if (!this->InitialCache.empty() &&
      !this->WriteInitialCache(this->BinaryDir.c_str(),
                               this->InitialCache.c_str())) {
    this->RestoreBackupDirectories();
    return 9;
  }
  return this->ConfigureAndTest();
}

int plVardoScriptHandler::ConfigureAndTest()
{
  std::string output;
  int retVal = 0;
  bool plimoFailed = false;
  std::string plimoFailedOutput;
  if (!this->PlimoCmd.empty()) {
    std::string command = this->PlimoCmd + " \"" + this->SourceDir + "\"";
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Run plimo command: " << command << std::endl);
    bool res = this->RunChild(command, this->BinaryDir, output, retVal);
    // Written before the exit value is looked at, so the output of a failed configure run is kept
    // too.
    if (!this->PlimoOutFile.empty()) {
      std::string outFile = this->PlimoOutFile;
      if (!plsys::SystemTools::FileIsFullPath(outFile.c_str())) {
        outFile = this->BinaryDir + "/" + outFile;
      }
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 "Write Plimo output to file: " << outFile << std::endl);
      plGeneratedFileStream fout(outFile.c_str(), true);
      if (fout) {
        fout << output;
      } else {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Cannot open Plimo output file: "
                     << outFile << " for writing" << std::endl);
      }
    }
    if (!res || retVal != 0) {
      plimoFailed = true;
      // The first test command overwrites the shared output, so the text is saved for the message
      // below.
      plimoFailedOutput = output;
    }
  }

  std::vector<std::string> vardoCommands;
  plSystemTools::ExpandListArgument(this->VardoCmd, vardoCommands);
  for (const std::string& line : vardoCommands) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Run vardo command: " << line << std::endl);
    // This runs even after a failed configure step, but then the loop ends after the first command
    // with result 10.
    bool res = this->RunChild(line, this->BinaryDir, output, retVal);
    // Failed tests (8) do not stop the dashboard; a failed build (4) does.
    if (res && !plimoFailed && !(retVal & 4)) {
      continue;
    }
    this->RestoreBackupDirectories();
    if (plimoFailed) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Unable to run plimo:" << std::endl
                                        << plimoFailedOutput << std::endl);
      return 10;
    }
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Unable to run vardo:" << std::endl
                                      << "command: " << line << std::endl
                                      << "output: " << output << std::endl);
    // A child that ran gives its exit value times 100: 4 gives 400, and 12, a failed build with
    // failed tests, gives 1200. A child that could not be run gives 11.
    return res ? retVal * 100 : 11;
  }
  // Reached only on success: the new trees stay in place and the backups are dropped.
  if (this->Backup) {
    RemoveTreeIfExists(this->BackupSourceDir);
    RemoveTreeIfExists(this->BackupBinaryDir);
  }
  return 0;
}
