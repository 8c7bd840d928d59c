// The tool mode "plimo -E": portable file operations and the services the
// generated build files call back for while they run.
#include "Driver/plimo.h"

#include "Generators/plDependsFortran.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/Process.h"
#include "ostra/SystemTools.h"
#include "ostra/Terminal.h"
#include "ostra/TreeRemoval.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

// Reports the usage text of the tool mode as an error.
void PlimoCommandUsage(const char* program);

namespace {

// Each tool gets the whole command line: a[0] is the program, a[1] the command word, and the
// tool's own arguments start at a[2]. Their number has been checked against the table, so a tool
// may index up to its required count without testing the size.
typedef std::vector<std::string> Args;

bool StartsWith(const std::string& s, const char* prefix)
{
  // compare takes at most as many characters as s has, so a word shorter than the prefix is
  // unequal and nothing is read past its end.
  return s.compare(0, strlen(prefix), prefix) == 0;
}

// -- File operations ------------------------------------------------------

// Ends a copy's error line with the reason: a source that changed while
// it was read or is no regular file, or a link in the way of a copy in
// place, else the system's reason when there is one.
int CopyFailed(std::string const& text, std::string const& source,
               plsys::SystemTools::CopyStep step)
{
  std::cerr << text;
  if (step == plsys::SystemTools::CopySourceChanged) {
    std::cerr << ": \"" << source << "\" changed while it was copied\n";
  } else if (step == plsys::SystemTools::CopySpecialSource) {
    std::cerr << ": \"" << source << "\" is not a regular file\n";
  } else if (step == plsys::SystemTools::CopyOntoLink) {
    std::cerr << ": a symbolic link stands in the destination's place and "
                 "is not followed\n";
  } else if (errno != 0) {
    std::cerr << ": " << plsys::SystemTools::GetLastSystemError() << "\n";
  } else {
    std::cerr << ".\n";
  }
  return 1;
}

int CopyTool(const Args& a)
{
  // System calls set errno when they fail and usually leave it alone otherwise. Without the reset,
  // CopyFailed could print the reason of some earlier failure.
  errno = 0;
  // The starting value is none of the three steps CopyFailed has words for, so a failure that
  // leaves it unchanged is explained by errno.
  plsys::SystemTools::CopyStep step = plsys::SystemTools::CopyWrite;
  if (plsys::SystemTools::CopyFileAlways(a[2].c_str(), a[3].c_str(), &step)) {
    return 0;
  }
  return CopyFailed("Error copying file \"" + a[2] + "\" to \"" + a[3] +
                      "\"",
                    a[2], step);
}

int CopyIfDifferentTool(const Args& a)
{
  errno = 0;
  plsys::SystemTools::CopyStep step = plsys::SystemTools::CopyWrite;
  if (plsys::SystemTools::CopyFileIfDifferent(a[2].c_str(), a[3].c_str(),
                                              &step)) {
    return 0;
  }
  return CopyFailed("Error copying file (if different) from \"" + a[2] +
                      "\" to \"" + a[3] + "\"",
                    a[2], step);
}

int CopyDirectoryTool(const Args& a)
{
  // It follows links, so a named pipe is not made again: it is skipped, as
  // are sockets and devices.
  std::vector<std::string> skipped;
  bool ok = plsys::SystemTools::CopyADirectory(a[2].c_str(), a[3].c_str(),
                                               true, skipped);
  for (std::string const& path : skipped) {
    // The list holds paths only, so the kind of file is looked up again, following links as the
    // copy does.
    plsys::SystemTools::FileStatus status =
      plsys::SystemTools::GetFileStatus(path.c_str(), true);
    std::cerr << "Warning: "
              << plSystemTools::SkippedSpecialFile("copy_directory",
                                                   path.c_str(),
                                                   status.Special)
              << "\n";
  }
  // The warnings above do not enter into the result, which depends on ok alone.
  if (ok) {
    return 0;
  }
  std::cerr << "Error copying directory from \"" << a[2] << "\" to \""
            << a[3] << "\".\n";
  return 1;
}

int RenameTool(const Args& a)
{
  if (plSystemTools::RenameFile(a[2].c_str(), a[3].c_str())) {
    return 0;
  }
  // Taken before anything else can overwrite it.
  std::string reason = plsys::SystemTools::GetLastSystemError();
  std::cerr << "Error renaming from \"" << a[2] << "\" to \"" << a[3]
            << "\": " << reason << "\n";
  return 1;
}

// Gives 0 for equal files and 1 for different ones, so a build rule can use the exit code as the
// answer.
int CompareFilesTool(const Args& a)
{
  if (!plsys::SystemTools::FilesDiffer(a[2].c_str(), a[3].c_str())) {
    return 0;
  }
  std::cerr << "Files \"" << a[2] << "\" to \"" << a[3]
            << "\" are different.\n";
  return 1;
}

int MakeDirectoryTool(const Args& a)
{
  if (plsys::SystemTools::MakeDirectory(a[2].c_str())) {
    return 0;
  }
  std::cerr << "Error making directory \"" << a[2] << "\".\n";
  return 1;
}

// Tells the refusal of the root, naming the path as given.
void TellRefusedRoot(const std::string& path)
{
  // A failure record filled in by hand supplies the wording, so the refusal reads the same here as
  // where TreeRemoval explains one itself.
  plsys::TreeRemoval::Failure root;
  root.Why = root.Root;
  std::cerr << "Refusing to remove \"" << path << "\": " << root.Reason()
            << "\n";
}

// After a failed RemoveFile: when it was the refusal of the root, tells
// so.
bool RefusedRoot(const std::string& path)
{
  // errno must still be the one RemoveFile left, so no other call may come between. EPERM alone is
  // not enough, since an ordinary file can be refused for that reason too; the path must also be a
  // root.
  if (errno != EPERM || !plsys::SystemTools::IsFileSystemRoot(path)) {
    return false;
  }
  TellRefusedRoot(path);
  return true;
}

int RemoveDirectoryTool(const Args& a)
{
  const char* dir = a[2].c_str();
  plsys::TreeRemoval::Failure failure;
  // A path that is not a directory, a missing one included, counts as already done and gives 0.
  if (plsys::SystemTools::FileIsDirectory(dir) &&
      !plsys::TreeRemoval::Remove(dir, failure)) {
    std::cerr << "Error removing directory \"" << a[2] << "\".\n";
    // Tells a refusal of the named directory itself from a failure further down the tree, where
    // failure.Path names the entry that stopped the removal.
    if (failure.Why == failure.Root && failure.Path == a[2]) {
      TellRefusedRoot(a[2]);
    } else {
      std::cerr << "Could not remove \"" << failure.Path
                << "\": " << failure.Reason() << "\n";
    }
    return 1;
  }
  return 0;
}

int RemoveTool(const Args& a)
{
  bool force = false;
  for (size_t i = 2; i < a.size(); ++i) {
    const char* path = a[i].c_str();
    // The option acts on the words after it: in "x -f y", a failure on x still ends the run.
    if (a[i] == "-f" || a[i] == "\\-f") {
      force = true;
    } else if (!plsys::SystemTools::RemoveFile(path) &&
               (RefusedRoot(a[i]) ||
                (!force && plsys::SystemTools::FileExists(path)))) {
      // Reached when the path is a root, with or without -f, or when a file that could not be
      // removed still exists and -f was not given. A file already gone is thus no error.
      // RefusedRoot is tested before FileExists because it depends on errno. The remaining words
      // are not processed.
      return 1;
    }
  }
  return 0;
}

// Serves both touch commands; create says whether a missing file is made. The first failure ends
// the loop, so later files keep their times.
int TouchFiles(const Args& a, bool create)
{
  for (size_t i = 2; i < a.size(); ++i) {
    if (!plsys::SystemTools::Touch(a[i].c_str(), create)) {
      return 1;
    }
  }
  return 0;
}

int TouchTool(const Args& a)
{
  return TouchFiles(a, true);
}

int TouchNoCreateTool(const Args& a)
{
  return TouchFiles(a, false);
}

int CreateSymlinkTool(const Args& a)
{
  const char* link = a[3].c_str();
  // An old link is replaced; a real file never is.  A dangling link counts
  // as missing, so the creation below fails on it.
  if (plsys::SystemTools::FileExists(link)) {
    // The link test comes first, so that RemoveFile is not even tried on a real file.
    if (!plsys::SystemTools::FileIsSymlink(link) ||
        !plsys::SystemTools::RemoveFile(link)) {
      plSystemTools::Error("failed to create symbolic link '", link,
                           "': a file of that name is in the way");
      return 1;
    }
  }
  if (!plsys::SystemTools::CreateSymlink(a[2].c_str(), link)) {
    plSystemTools::Error("failed to create symbolic link '", link, "'");
    return 1;
  }
  return 0;
}

// -- Text output ------------------------------------------------------------

void EchoArguments(const Args& a)
{
  // The text starts at a[2]; single spaces join the words, whatever spacing the command line had
  // between them.
  for (size_t i = 2; i < a.size(); ++i) {
    if (i > 2) {
      std::cout << " ";
    }
    std::cout << a[i];
  }
}

int EchoTool(const Args& a)
{
  EchoArguments(a);
  std::cout << std::endl;
  return 0;
}

int EchoAppendTool(const Args& a)
{
  EchoArguments(a);
  // There is no line end here, so the text is flushed explicitly and appears before whatever the
  // next command prints.
  std::cout << std::flush;
  return 0;
}

int EnvironmentTool(const Args&)
{
  for (const std::string& entry : plSystemTools::GetEnvironmentVariables()) {
    std::cout << entry << std::endl;
  }
  return 0;
}

int Md5sumTool(const Args& a)
{
  // The lines of many files go out together; an error comes after the
  // lines of the files before it.
  int failed = 0;
  // A failing file does not end the loop. The result is the number of failures: three files of
  // which one is missing give two lines and the result 1.
  for (size_t i = 2; i < a.size(); ++i) {
    const char* path = a[i].c_str();
    char md5[33];
    if (plsys::SystemTools::FileIsDirectory(path)) {
      std::cout.flush();
      std::cerr << "Error: " << a[i] << " is a directory" << std::endl;
      ++failed;
    } else if (!plSystemTools::ComputeFileMD5(path, md5)) {
      std::cout.flush();
      std::cerr << a[i] << ": No such file or directory" << std::endl;
      ++failed;
    } else {
      // The 32 hexadecimal digits fill md5[0] to md5[31]; the terminator goes into the last place
      // before the buffer is printed as a string.
      md5[32] = 0;
      std::cout << md5 << "  " << a[i] << "\n";
    }
  }
  std::cout.flush();
  return failed;
}

int UnimplementedVariableTool(const Args& a)
{
  std::cerr << "Feature not implemented for this platform.";
  // The variable's name is optional, and the table accepts any count, so the size is tested before
  // a[2] is read.
  if (a.size() == 3) {
    std::cerr << "  Variable " << a[2] << " is not set.";
  }
  std::cerr << std::endl;
  return 1;
}

// -- Running commands -----------------------------------------------------

int TimeTool(const Args& a)
{
  // The words go to the child as they are, so argument boundaries survive.
  std::vector<std::string> command(a.begin() + 2, a.end());
  time_t wallStart = time(nullptr);
  clock_t cpuStart = clock();
  int retVal = 0;
  bool exited = plSystemTools::RunSingleCommand(command, nullptr, &retVal,
                                                nullptr, true, 0.0);
  clock_t cpuEnd = clock();
  time_t wallEnd = time(nullptr);
  std::cout << "Elapsed time: " << static_cast<long>(wallEnd - wallStart)
            << " s. (time)"
            << ", " << static_cast<double>(cpuEnd - cpuStart) / 1000000.0
            << " s. (clock)"
            << "\n";
  // A command that could not be run to its end has no exit code to pass on, so 1 stands for the
  // failure.
  return exited ? retVal : 1;
}

int ChdirTool(const Args& a)
{
  const char* dir = a[2].c_str();
  if (!plsys::SystemTools::FileExists(dir)) {
    plSystemTools::Error("Directory does not exist for chdir command: ", dir);
    return 1;
  }
  // The words go to the child as they are, so that quotes inside them
  // cannot regroup them.
  Args command(a.begin() + 3, a.end());
  int retVal = 0;
  // The directory is handed to the call as the child's working directory; nothing here changes the
  // directory of this process.
  if (!plSystemTools::RunSingleCommand(command, nullptr, &retVal, dir, true,
                                       0.0)) {
    return 1;
  }
  return retVal;
}

// -- Archives ---------------------------------------------------------------

int TarTool(const Args& a)
{
  const std::string& flags = a[2];
  const char* archive = a[3].c_str();
  bool gzip = flags.find('z') != std::string::npos;
  bool bzip2 = flags.find('j') != std::string::npos;
  bool verbose = flags.find('v') != std::string::npos;
  Args none;
  // The letters are looked for in the order t, c, x, and the first one found decides: "cvzf"
  // creates a compressed archive with listing. Compression letters matter for creating only; the
  // other two calls get the archive and the verbosity.
  if (flags.find('t') != std::string::npos) {
    if (!plSystemTools::ListTar(archive, none, verbose)) {
      plSystemTools::Error("Problem creating tar: ", archive);
      return 1;
    }
  } else if (flags.find('c') != std::string::npos) {
    // The table asks for two arguments, so a[3] exists and a.begin() + 4 is at most the end. With
    // no files named, the list is empty.
    Args files(a.begin() + 4, a.end());
    if (!plSystemTools::CreateTar(archive, files, gzip, bzip2, verbose)) {
      plSystemTools::Error("Problem creating tar: ", archive);
      return 1;
    }
  } else if (flags.find('x') != std::string::npos) {
    if (!plSystemTools::ExtractTar(archive, none, verbose)) {
      plSystemTools::Error("Problem extracting tar: ", archive);
      return 1;
    }
  }
  return 0;
}

// -- Progress -------------------------------------------------------------

// The count from a marks file, or the text itself as a decimal number.
int ReadProgressCount(const std::string& arg)
{
  FILE* f = plsys::SystemTools::OpenStreamForReading(
    arg.c_str(), plsys::SystemTools::ReadAnyFile);
  // What cannot be opened as a file is taken as the number itself: "24" gives 24. Text that does
  // not start with a number gives 0, which ProgressStartTool takes as no progress.
  if (!f) {
    return static_cast<int>(strtol(arg.c_str(), nullptr, 10));
  }
  int count = 0;
  if (fscanf(f, "%i", &count) != 1) {
    plSystemTools::Message("Could not read from count file.");
    count = 0;
  }
  fclose(f);
  return count;
}

int ProgressStartTool(const Args& a)
{
  std::string dir = a[2] + "/Progress";
  // Marks left from an earlier build would count as steps already done, so the folder is removed
  // before anything else.
  plsys::SystemTools::RemoveADirectory(dir.c_str());
  int count = ReadProgressCount(a[3]);
  // With a count of 0 the folder is not made again. ReportProgress then finds no count file and
  // stays silent, which is how progress is turned off.
  if (count != 0) {
    plsys::SystemTools::MakeDirectory(dir.c_str());
    std::string countFile = dir + "/count.txt";
    if (FILE* f = fopen(countFile.c_str(), "we")) {
      fprintf(f, "%i\n", count);
      fclose(f);
    }
  }
  return 0;
}

// Records the marks reached below dir's "Progress" folder and appends the
// percentage to shown; false when a mark is no plain file name.
bool ReportProgress(const std::string& base,
                    const std::vector<std::string>& marks, std::string& shown)
{
  std::string dir = base + "/Progress";
  std::string countFile = dir + "/count.txt";
  FILE* f = plsys::SystemTools::OpenStreamForReading(
    countFile.c_str(), plsys::SystemTools::ReadAnyFile);
  if (!f) {
    // Without a count file there is no progress to keep, which is a normal state and not a
    // failure.
    return true;
  }
  int total = 0;
  if (fscanf(f, "%i", &total) != 1) {
    plSystemTools::Message("Could not read from progress file.");
    total = 0;
  }
  fclose(f);
  bool ok = true;
  for (const std::string& name : marks) {
    // A mark is a plain file name inside the progress directory.
    if (name.empty() || name.find('/') != std::string::npos) {
      plSystemTools::Error("Invalid progress mark name: ", name.c_str());
      ok = false;
      continue;
    }
    // Each mark is a file of its own, so the same step reported twice counts once, and rules
    // running side by side do not have to share a counter.
    std::string mark = dir + "/" + name;
    if (FILE* m = fopen(mark.c_str(), "we")) {
      fputs("empty", m);
      fclose(m);
    }
  }
  long long entries = static_cast<long long>(
    plsys::Directory::GetNumberOfFilesInDirectory(dir.c_str()));
  // Without a total there is no percentage to show.
  if (entries > 0 && total > 0) {
    char text[32];
    // Three entries are not marks: ".", ".." and count.txt. With a total of 8 and two marks the
    // folder has 5 entries, (5 - 3) * 100 / 8 is 25, and the text is "[ 25%] ". Multiplying before
    // dividing keeps the fraction from being lost.
    snprintf(text, sizeof(text), "[%3i%%] ",
             static_cast<int>(((entries - 3) * 100) / total));
    shown += text;
  }
  return ok;
}

int ProgressReportTool(const Args& a)
{
  std::vector<std::string> marks(a.begin() + 3, a.end());
  std::string shown;
  // A refused mark name does not stop the others: they are still recorded and the percentage is
  // still printed, but the result becomes 1.
  bool ok = ReportProgress(a[2], marks, shown);
  plSystemTools::StdoutInOneWrite(shown);
  return ok ? 0 : 1;
}

// -- Dependency scanning ----------------------------------------------------

struct DependsRequest
{
  // Passed to CreateGlobalGenerator as it is. The four directories below are turned into full
  // paths with forward slashes by ParseDependsArguments, while DependInfo stays as given.
  std::string Generator;
  std::string HomeSource;
  std::string StartSource;
  std::string HomeBuild;
  std::string StartBuild;
  std::string DependInfo;
  bool Color = false;
};

// "--color=" alone turns colour on; otherwise its value must be true.
bool ColorRequested(const Args& a)
{
  // The option is the seventh argument, a[8], so a shorter line means no colour. The prefix is 8
  // characters long: a word of size 8 has no value, and otherwise the value starts at index 8.
  if (a.size() < 9 || !StartsWith(a[8], "--color=")) {
    return false;
  }
  return a[8].size() == 8 || plSystemTools::IsOn(a[8].c_str() + 8);
}

std::string FullUnixPath(const std::string& path)
{
  std::string full = plsys::SystemTools::CollapseFullPath(path.c_str());
  plsys::SystemTools::ConvertToUnixSlashes(full);
  return full;
}

// Six or more arguments; the older form has four or five and builds in the
// home source directory.
DependsRequest ParseDependsArguments(const Args& a)
{
  DependsRequest r;
  r.Generator = a[2];
  r.HomeSource = a[3];
  r.StartSource = a[4];
  // Eight words mean six arguments, the newer form. In the older one a[5] is the dependency file
  // and not a build directory; the table's minimum of four arguments guarantees that a[5] exists
  // in both.
  if (a.size() >= 8) {
    r.HomeBuild = a[5];
    r.StartBuild = a[6];
    r.DependInfo = a[7];
    r.Color = ColorRequested(a);
  } else {
    r.HomeBuild = a[3];
    r.StartBuild = a[3];
    r.DependInfo = a[5];
  }
  r.HomeSource = FullUnixPath(r.HomeSource);
  r.StartSource = FullUnixPath(r.StartSource);
  r.HomeBuild = FullUnixPath(r.HomeBuild);
  r.StartBuild = FullUnixPath(r.StartBuild);
  return r;
}

void PointAtDirectory(plMakefile* mf, const DependsRequest& r)
{
  // The makefile's own directories and the two variables have to name the same pair, as code may
  // consult either.
  mf->SetStartDirectory(r.StartSource.c_str());
  mf->SetStartOutputDirectory(r.StartBuild.c_str());
  mf->AddDefinition("PLIMO_CURRENT_SOURCE_DIR", r.StartSource.c_str());
  mf->AddDefinition("PLIMO_CURRENT_BINARY_DIR", r.StartBuild.c_str());
}

int DependsTool(const Args& a)
{
  // PLIMO_NO_VERBOSE overrides VERBOSE, and for both it is enough that they are set; their values
  // are not looked at.
  bool verbose = plsys::SystemTools::GetEnv("VERBOSE") &&
    !plsys::SystemTools::GetEnv("PLIMO_NO_VERBOSE");
  DependsRequest r = ParseDependsArguments(a);
  plimo cm;
  cm.SetHomeDirectory(r.HomeSource.c_str());
  cm.SetHomeOutputDirectory(r.HomeBuild.c_str());
  cm.SetStartDirectory(r.StartSource.c_str());
  cm.SetStartOutputDirectory(r.StartBuild.c_str());
  plGlobalGenerator* gg = cm.CreateGlobalGenerator(r.Generator.c_str());
  if (!gg) {
    return 1;
  }
  cm.SetGlobalGenerator(gg);
  // Declared after the driver, so it goes before the global generator.
  std::unique_ptr<plLocalGenerator> lg(gg->CreateLocalGenerator());
  PointAtDirectory(lg->GetMakefile(), r);
  bool updated =
    lg->UpdateDependencies(r.DependInfo.c_str(), verbose, r.Color);
  // A generator that cannot be made gives 1 and a failed update 2, so the two can be told apart
  // from outside.
  return updated ? 0 : 2;
}

// The module path without extension, the stamp file, maybe the compiler
// id.
int CopyFortranModuleTool(const Args& a)
{
  return plDependsFortran::CopyModule(a) ? 0 : 1;
}

// -- Link helpers -----------------------------------------------------------

int VsLinkExeTool(const Args& a)
{
  // The number ends up as the id of the manifest resource: 1 for a program here, 2 for a DLL in
  // VsLinkDllTool.
  return plimo::VisualStudioLink(a, 1);
}

int VsLinkDllTool(const Args& a)
{
  return plimo::VisualStudioLink(a, 2);
}

// -- Dispatch ---------------------------------------------------------------

enum CountRule
{
  Exactly,
  AtLeast,
  AnyCount
};

// One row of the command table. Run gets the full command line, and static members of plimo fit in
// as well as the functions above because they have the same signature.
struct Tool
{
  const char* Name;
  // Says how Count is read. Under AnyCount it is ignored, and the tool has to test the size itself
  // before it indexes an argument.
  CountRule Rule;
  size_t Count; // arguments after the command word
  int (*Run)(const Args& args);
};

// The counts are what makes the indexing in the tools valid: chdir requires two arguments, so a[2]
// and a[3] exist. Lowering a count, or reading one more argument, calls for a change on the other
// side too.
const Tool Tools[] = {
  { "copy", Exactly, 2, CopyTool },
  { "copy_if_different", Exactly, 2, CopyIfDifferentTool },
  { "copy_directory", Exactly, 2, CopyDirectoryTool },
  { "rename", Exactly, 2, RenameTool },
  { "compare_files", Exactly, 2, CompareFilesTool },
  { "echo", AnyCount, 0, EchoTool },
  { "echo_append", AnyCount, 0, EchoAppendTool },
  { "environment", AnyCount, 0, EnvironmentTool },
  { "make_directory", Exactly, 1, MakeDirectoryTool },
  { "remove_directory", Exactly, 1, RemoveDirectoryTool },
  { "remove", AtLeast, 1, RemoveTool },
  { "touch", AtLeast, 1, TouchTool },
  { "touch_nocreate", AtLeast, 1, TouchNoCreateTool },
  { "time", AtLeast, 1, TimeTool },
  { "md5sum", AtLeast, 1, Md5sumTool },
  { "chdir", AtLeast, 2, ChdirTool },
  { "plimo_progress_start", Exactly, 2, ProgressStartTool },
  { "plimo_progress_report", AtLeast, 1, ProgressReportTool },
  { "create_symlink", Exactly, 2, CreateSymlinkTool },
  { "plimo_symlink_library", Exactly, 3, plimo::SymlinkLibrary },
  { "plimo_symlink_executable", Exactly, 2, plimo::SymlinkExecutable },
  { "plimo_depends", AtLeast, 4, DependsTool },
  { "plimo_link_script", AtLeast, 1, plimo::ExecuteLinkScript },
  { "plimo_unimplemented_variable", AnyCount, 0, UnimplementedVariableTool },
  { "vs_link_exe", AnyCount, 0, VsLinkExeTool },
  { "vs_link_dll", AnyCount, 0, VsLinkDllTool },
  { "plimo_echo_color", AnyCount, 0, plimo::ExecuteEchoColor },
  { "tar", AtLeast, 2, TarTool },
  { "plimo_copy_f90_mod", AtLeast, 2, CopyFortranModuleTool },
};

// Null when the word is unknown or its argument count does not fit.
const Tool* FindTool(const std::string& word, size_t count)
{
  for (const Tool& tool : Tools) {
    if (word != tool.Name) {
      continue;
    }
    // No word occurs twice in the table, so the first match settles the matter. "copy" with three
    // arguments gives null and leads to the usage text, just as an unknown word does. The pointer
    // stays valid because the table is static.
    bool fits = tool.Rule == AnyCount ||
      (tool.Rule == Exactly ? count == tool.Count : count >= tool.Count);
    return fits ? &tool : nullptr;
  }
  return nullptr;
}

} // namespace

// The text is written by hand and not built from the table, so a new command meant for users needs
// a line here besides its row there.
void PlimoCommandUsage(const char* program)
{
  std::ostringstream usage;
  // clang-format off
  usage <<
    "plimo version " << plVersion::GetPlimoVersion() << "\n"
    "Usage: " << program << " -E [command] [arguments ...]\n"
    "Available commands: \n"
    "  chdir dir cmd [args]...   - run command in a given directory\n"
    "  rename oldname newname    - rename a file or directory "
    "(on one volume)\n"
    "  copy file destination     - copy file to destination "
    "(either file or directory)\n"
    "  copy_if_different in-file out-file  - copy file if input has "
    "changed\n"
    "  copy_directory source destination   - copy directory 'source' "
    "content to directory 'destination'\n"
    "  compare_files file1 file2 - check if file1 is same as file2\n"
    "  echo [string]...          - displays arguments as text\n"
    "  echo_append [string]...   - displays arguments as text but no new "
    "line\n"
    "  environment               - display the current environment\n"
    "  make_directory dir        - create a directory\n"
    "  md5sum file1 [...]        - compute md5sum of files\n"
    "  remove_directory dir      - remove a directory and its contents\n"
    "  remove [-f] file1 file2 ... - remove the file(s), use -f to force "
    "it\n"
    "  tar [cxt][vfz][cvfj] file.tar file/dir1 file/dir2 ... - create a "
    "tar archive\n"
    "  time command [args] ...   - run command and return elapsed time\n"
    "  touch file                - touch a file.\n"
    "  touch_nocreate file       - touch a file but do not create it.\n"
    "  build build_dir           - build the project in build_dir.\n"
    "  create_symlink old new    - create a symbolic link new -> old\n";
  // clang-format on
  plSystemTools::Error(usage.str().c_str());
}

int plimo::ExecutePlimoCommand(const std::vector<std::string>& args)
{
  const char* program = args.empty() ? "plimo" : args[0].c_str();
  // The size is tested first because args[1] would not exist for a shorter line and size() - 2
  // would wrap round to a huge unsigned number.
  const Tool* tool =
    args.size() < 2 ? nullptr : FindTool(args[1], args.size() - 2);
  if (!tool) {
    PlimoCommandUsage(program);
    return 1;
  }
  return tool->Run(args);
}

// -- Version links ------------------------------------------------------------

bool plimo::SymlinkInternal(std::string const& file, std::string const& link)
{
  // FileExists follows links and misses a dangling one, which the second test catches. Left in
  // place, the old link would make the creation below fail.
  if (plsys::SystemTools::FileExists(link.c_str()) ||
      plsys::SystemTools::FileIsSymlink(link.c_str())) {
    plsys::SystemTools::RemoveFile(link.c_str());
  }
  // Relative to the link's own directory.
  std::string name = plsys::SystemTools::GetFilenameName(file);
  // The link holds the bare file name, so file and link must lie in the same directory. /b/libx.so
  // made for /b/libx.so.1 contains "libx.so.1" and keeps working when the directory is moved as a
  // whole.
  return plsys::SystemTools::CreateSymlink(name.c_str(), link.c_str());
}

// Makes the usual chain of names for a shared library. With libx.so.1.2, libx.so.1 and libx.so,
// the second points to the first and the third to the second. A failure in one step is reported
// and the other is still tried.
int plimo::SymlinkLibrary(const std::vector<std::string>& args)
{
  int result = 0;
  const std::string& realName = args[2];
  const std::string& soName = args[3];
  const std::string& name = args[4];
  // Equal names mean that no link is wanted. Without this test SymlinkInternal would remove the
  // real file and then link the name to itself.
  if (soName != realName && !plimo::SymlinkInternal(realName, soName)) {
    plSystemTools::ReportLastSystemError("plimo_symlink_library");
    result = 1;
  }
  if (name != soName && !plimo::SymlinkInternal(soName, name)) {
    plSystemTools::ReportLastSystemError("plimo_symlink_library");
    result = 1;
  }
  return result;
}

int plimo::SymlinkExecutable(const std::vector<std::string>& args)
{
  const std::string& realName = args[2];
  const std::string& name = args[3];
  // As in SymlinkLibrary, an unversioned program has one name only, and linking it would destroy
  // the file.
  if (name != realName && !plimo::SymlinkInternal(realName, name)) {
    plSystemTools::ReportLastSystemError("plimo_symlink_executable");
    return 1;
  }
  return 0;
}

// -- Coloured echo ------------------------------------------------------------

namespace {

// Indexed by the terminal ink each word names.
const char* const ColorWords[] = { "--normal", "--black", "--red",
                                   "--green",  "--yellow", "--blue",
                                   "--magenta", "--cyan", "--white" };

// The ink a colour word names, or -1.
int ColorOfWord(const std::string& word)
{
  // The position in ColorWords is the result: "--red" stands at index 2 and gives ink 2. The
  // table's order must follow the terminal's inks, and the bound its length.
  for (int i = 0; i < 9; ++i) {
    if (word == ColorWords[i]) {
      return i;
    }
  }
  return -1;
}

} // namespace

namespace {

// What the options of one coloured echo have set so far.
struct EchoState
{
  // False makes MakefileColorText write the text without colour; it is on unless --switch= says
  // otherwise.
  bool Enabled = true;
  int Color = plsysTerminal_Ink_Normal;
  bool NewLine = true;
  // A rule's progress, reported in this process before its message.
  std::string ProgressDir;
  // Names of the steps to record; they have an effect only while ProgressDir is set.
  std::vector<std::string> Marks;
};

// Applies the option word to the state; false when the word is no option.
bool ReadEchoOption(const std::string& arg, EchoState& state)
{
  int ink = ColorOfWord(arg);
  if (StartsWith(arg, "--progress-dir=")) {
    // Both "--progress-dir=" and "--progress-num=" are 15 characters long, so the value starts at
    // index 15 in either case.
    state.ProgressDir = arg.substr(15);
  } else if (StartsWith(arg, "--progress-num=")) {
    // Marks are separated by commas; an empty value reports none.
    state.Marks.clear();
    if (arg.size() > 15) {
      for (plsys::String const& mark :
           plsys::SystemTools::SplitString(arg.c_str() + 15, ',')) {
        // "--progress-num=3,4" records the two steps 3 and 4. The list was cleared before, so a
        // later option replaces an earlier one.
        state.Marks.push_back(mark);
      }
    }
  } else if (StartsWith(arg, "--switch=")) {
    // An empty value comes from an unset make variable: keep the default.
    if (arg.size() > 9) {
      state.Enabled = plSystemTools::IsOn(arg.c_str() + 9);
    }
  } else if (ink >= 0) {
    // This replaces the whole value, bold included, so --bold has to follow the colour: "--red
    // --bold" is bold red, "--bold --red" plain red.
    state.Color = ink;
  } else if (arg == "--bold") {
    state.Color |= plsysTerminal_Bold;
  } else if (arg == "--no-newline") {
    state.NewLine = false;
  } else if (arg == "--newline") {
    state.NewLine = true;
  } else {
    // The caller prints such a word as text, so a misspelt option shows up in the output instead
    // of causing an error.
    return false;
  }
  return true;
}

} // namespace

// Goes through the words from left to right; an option changes the state for the texts after it,
// and each text is written at once. "--green a --red b" prints a in green and b in red.
int plimo::ExecuteEchoColor(const std::vector<std::string>& args)
{
  EchoState state;
  int result = 0;
  bool options = true; // "--" ends them: every later word is text
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && ReadEchoOption(arg, state)) {
      continue;
    }
    // The progress mark and the message leave in one write, so that
    // another rule's output cannot come between them.
    std::string line;
    if (!state.ProgressDir.empty()) {
      // Only a failure changes result, so a refused mark is still in the exit code after later
      // messages have gone well.
      result = ReportProgress(state.ProgressDir, state.Marks, line) ? result
                                                                    : 1;
      // Emptied so that the progress goes out with the first message only; later messages have
      // none, and the block after the loop is skipped.
      state.ProgressDir.clear();
    }
    line += plSystemTools::MakefileColorText(state.Color, arg.c_str(),
                                             state.NewLine, state.Enabled);
    plSystemTools::StdoutInOneWrite(line);
  }
  // Still set when options came without any message; the progress then has to be reported on its
  // own.
  if (!state.ProgressDir.empty()) {
    std::string shown;
    if (!ReportProgress(state.ProgressDir, state.Marks, shown)) {
      result = 1;
    }
    plSystemTools::StdoutInOneWrite(shown);
  }
  return result;
}

// -- Link scripts -------------------------------------------------------------

namespace {

// Lets unique_ptr free the process object, so each early return in ExecuteLinkScript releases it
// too.
struct ProcessDeleter
{
  void operator()(plsysProcess* cp) const { plsysProcess_Delete(cp); }
};

// 0 lets the script go on; anything else ends it with that result.
int LinkLineResult(plsysProcess* cp)
{
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Exited:
      // The command's own code is handed on: 0 leads to the next line of the script, and any other
      // value becomes the result of the whole tool.
      return plsysProcess_GetExitValue(cp);
    case plsysProcess_State_Error:
      std::cerr << "Error running link command: "
                << plsysProcess_GetErrorString(cp) << std::endl;
      return 2;
    case plsysProcess_State_Exception:
      std::cerr << "Error running link command: "
                << plsysProcess_GetExceptionString(cp) << std::endl;
      return 1;
    default:
      return 0;
  }
}

} // namespace

int plimo::ExecuteLinkScript(const std::vector<std::string>& args)
{
  // "--verbose=" has 10 characters, and the value after it must not be a false one. The argument
  // is optional, so the size is tested before args[3] is read.
  bool verbose = args.size() > 3 && StartsWith(args[3], "--verbose=") &&
    !plSystemTools::IsOff(args[3].c_str() + 10);
  std::unique_ptr<plsysProcess, ProcessDeleter> cp(plsysProcess_New());
  if (!cp) {
    std::cerr << "Error allocating process instance in link script."
              << std::endl;
    return 1;
  }
  // With shared pipes the child writes straight to this process's own output and error streams, so
  // there is nothing to read here while it runs.
  plsysProcess_SetPipeShared(cp.get(), plsysProcess_Pipe_STDOUT, 1);
  plsysProcess_SetPipeShared(cp.get(), plsysProcess_Pipe_STDERR, 1);
  // Each line is handed over whole and split into words by the process layer.
  plsysProcess_SetOption(cp.get(), plsysProcess_Option_Verbatim, 1);
  plsys::ifstream script(args[2].c_str());
  if (!script) {
    std::cerr << "Error opening link script \"" << args[2] << "\""
              << std::endl;
    return 1;
  }
  int result = 0;
  std::string line;
  // result is tested first, so after a failing command no further line is read or run.
  while (result == 0 && plsys::SystemTools::GetLineFromStream(script, line)) {
    if (verbose) {
      // The flush by endl puts the line out before the child writes to the same stream; otherwise
      // the command could appear after its own output.
      std::cout << line << std::endl;
    }
    const char* command[] = { line.c_str(), nullptr };
    // One process object runs the lines in turn, so each command must have ended before the next
    // is set. The null timeout lets a link take as long as it needs.
    plsysProcess_SetCommand(cp.get(), command);
    plsysProcess_Execute(cp.get());
    plsysProcess_WaitForExit(cp.get(), nullptr);
    result = LinkLineResult(cp.get());
  }
  return result;
}

// -- Microsoft linker -----------------------------------------------------

namespace {

// The manifest tool's exit code for "the manifest was updated".
const int ManifestUpdated = 1090650113;

// Replaces each "@file" word by the words of the file; the linker reads the
// response files under PlimoFiles itself.
std::vector<std::string> ExpandResponseFiles(const std::vector<std::string>& in)
{
  std::vector<std::string> out;
  for (const std::string& word : in) {
    if (word.empty() || word[0] != '@' || StartsWith(word, "@PlimoFiles")) {
      out.push_back(word);
      continue;
    }
    plsys::ifstream fin(word.c_str() + 1);
    std::string line;
    while (plsys::SystemTools::GetLineFromStream(fin, line)) {
      // The words are appended to out, so they take the place of the "@file" word and the order of
      // the command line is kept.
      plSystemTools::ParseWindowsCommandLine(line.c_str(), out);
    }
  }
  return out;
}

bool SameWord(const std::string& word, const char* option)
{
  // Compares without regard to case, since the Microsoft linker accepts its options in either.
  return plsys::SystemTools::Strucmp(word.c_str(), option) == 0;
}

} // namespace

// Looks through the options, with response files expanded, and picks the way to link. An
// incremental link that has a manifest takes the longer path, which embeds the manifest as a
// resource; the others link once and add the manifest afterwards where there is one.
int plimo::VisualStudioLink(const std::vector<std::string>& args, int type)
{
  // The table lets these commands through with any count, so the check is made here.
  if (args.size() < 2) {
    return -1;
  }
  bool verbose = plsys::SystemTools::GetEnv("VERBOSE") != nullptr;
  std::vector<std::string> expandedArgs = ExpandResponseFiles(args);
  bool incremental = false;
  bool hasManifest = true;
  for (const std::string& arg : expandedArgs) {
    if (SameWord(arg, "/INCREMENTAL:YES") || SameWord(arg, "/INCREMENTAL")) {
      incremental = true;
    } else if (SameWord(arg, "/MANIFEST:NO")) {
      hasManifest = false;
    }
  }
  if (incremental && hasManifest) {
    if (verbose) {
      std::cout << "Visual Studio Incremental Link with embeded manifests\n";
    }
    return plimo::VisualStudioLinkIncremental(expandedArgs, type, verbose);
  }
  if (verbose) {
    std::cout << (incremental
                    ? "Visual Studio Incremental Link without manifests\n"
                    : "Visual Studio Non-Incremental Link\n");
  }
  return plimo::VisualStudioLinkNonIncremental(expandedArgs, type,
                                               hasManifest, verbose);
}

// Copies the link command out of args, leaving off the program and the command word, and finds the
// target's name on the way. Without a target name the result is -1, because the names of the
// manifest files are derived from it.
int plimo::ParseVisualStudioLinkCommand(const std::vector<std::string>& args,
                                        std::vector<std::string>& command,
                                        std::string& targetName)
{
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    command.push_back(arg);
    // The linker's own path is kept as a word but not searched, since a path could begin like one
    // of the options below.
    if (i == 2) {
      continue; // the linker itself
    }
    if (StartsWith(arg, "/Fe")) {
      // The name follows "/Fe" directly, or "/out:" in the other case; when several are given, the
      // last one counts.
      targetName = arg.substr(3);
    } else if (StartsWith(arg, "/out:")) {
      targetName = arg.substr(5);
    }
  }
  return targetName.empty() || command.empty() ? -1 : 0;
}

// Runs one step of a link and reports in one of two ways. Without retCodeOut the result is true
// only for exit code 0, and a failure is announced. With it the code is handed over, the result is
// always true, and the caller judges.
bool plimo::RunCommand(const char* comment, std::vector<std::string>& command,
                       bool verbose, int* retCodeOut)
{
  if (verbose) {
    std::cout << comment << ":\n";
    for (const std::string& word : command) {
      std::cout << word << " ";
    }
    std::cout << "\n";
  }
  std::string output;
  int retCode = 0;
  // A command that never exited has no code of its own; it has failed.
  if (!plSystemTools::RunSingleCommand(command, &output, &retCode, nullptr,
                                       false, 0.0)) {
    retCode = -1;
  }
  // The resource compiler prints its banner on each run, so its output is shown only when it
  // fails. Other tools' output is always passed on.
  if (retCode != 0 ||
      output.find("Resource Compiler Version") == std::string::npos) {
    std::cout << output;
  }
  if (retCodeOut) {
    *retCodeOut = retCode;
    return true;
  }
  if (retCode != 0) {
    std::cout << comment << " failed. with " << retCode << "\n";
  }
  return retCode == 0;
}

// Links in up to two passes, because the manifest is known only after a link but has to be inside
// the target. The first pass embeds the manifest of the last run; the manifest tool then compares
// it with the one the linker has just written, and a second pass follows only when they differ.
int plimo::VisualStudioLinkIncremental(const std::vector<std::string>& args,
                                       int type, bool verbose)
{
  std::vector<std::string> linkCommand;
  std::string targetName;
  if (plimo::ParseVisualStudioLinkCommand(args, linkCommand, targetName) ==
      -1) {
    return -1;
  }
  std::string rc = plsys::SystemTools::FindProgram("rc.exe");
  std::string mt = plsys::SystemTools::FindProgram("mt.exe");
  // The working files are named after the target: app.exe gives app.exe.resource.txt,
  // app.exe.embed.manifest, app.exe.intermediate.manifest and app.exe.embed.manifest.res.
  std::string resourceInputFile = targetName + ".resource.txt";
  std::string manifestFile = targetName + ".embed.manifest";
  std::string intermediateManifest = targetName + ".intermediate.manifest";
  std::string resourceFile = manifestFile + ".res";
  if (verbose) {
    std::cout << "Create " << resourceInputFile << "\n";
  }
  plsys::ofstream fout(resourceInputFile.c_str());
  if (!fout) {
    return -1;
  }
  // One resource statement: type is the resource's id, 24 the resource type for manifests, and the
  // quoted full path the file to embed.
  fout << type << " /* CREATEPROCESS_MANIFEST_RESOURCE_ID */ 24 /* "
                  "RT_MANIFEST */ \""
       << plsys::SystemTools::CollapseFullPath(manifestFile.c_str()) << "\"";
  // The script must be complete on disk before the resource compiler, a separate process, reads
  // it.
  fout.close();
  linkCommand.push_back("/MANIFEST");
  linkCommand.push_back("/MANIFESTFILE:" + intermediateManifest);
  // The compiled resource is named on the link line before it exists; RC Pass 1 makes it, so that
  // step must come before the link.
  linkCommand.push_back(resourceFile);
  // RC Pass 1 needs a file to embed, so the first build gets an empty one. A manifest from an
  // earlier build is kept, as it lets the manifest tool find no change and saves the second link.
  if (!plsys::SystemTools::FileExists(manifestFile.c_str())) {
    if (verbose) {
      std::cout << "Create empty: " << manifestFile << "\n";
    }
    plsys::ofstream empty(manifestFile.c_str());
  }
  std::vector<std::string> rcCommand = { rc, "/fo" + resourceFile,
                                         resourceInputFile };
  // The short-circuit keeps the linker from running when the resource could not be compiled.
  if (!plimo::RunCommand("RC Pass 1", rcCommand, verbose) ||
      !plimo::RunCommand("LINK Pass 1", linkCommand, verbose)) {
    return -1;
  }
  std::vector<std::string> mtCommand = {
    mt,          "/nologo",  "/out:" + manifestFile, "/notify_update",
    "/manifest", intermediateManifest
  };
  int mtRet = 0;
  // The code is taken through mtRet, because the manifest tool reports an update with a nonzero
  // code that RunCommand would otherwise announce as a failure.
  plimo::RunCommand("MT", mtCommand, verbose, &mtRet);
  // Anything but "updated" is final: 0 means the first link stands.
  if (mtRet != ManifestUpdated) {
    return mtRet;
  }
  // The same two commands run again: the resource script names the same manifest file, which now
  // has new contents, and the final link takes in the recompiled resource.
  if (!plimo::RunCommand("RC Pass 2", rcCommand, verbose) ||
      !plimo::RunCommand("FINAL LINK", linkCommand, verbose)) {
    return -1;
  }
  return 0;
}

// Links once and then lets the manifest tool write the manifest into the finished target, so no
// resource has to be compiled and no second link is needed.
int plimo::VisualStudioLinkNonIncremental(
  const std::vector<std::string>& args, int type, bool hasManifest,
  bool verbose)
{
  std::vector<std::string> linkCommand;
  std::string targetName;
  if (plimo::ParseVisualStudioLinkCommand(args, linkCommand, targetName) ==
      -1) {
    return -1;
  }
  linkCommand.push_back("/MANIFEST");
  if (!plimo::RunCommand("LINK", linkCommand, verbose)) {
    return -1;
  }
  if (!hasManifest) {
    return 0;
  }
  std::string mt = plsys::SystemTools::FindProgram("mt.exe");
  // The linker writes its manifest beside the target under the target's name with ".manifest"
  // added. The last word says where it goes: "/outputresource:app.exe;#1" puts it into app.exe as
  // resource 1.
  std::vector<std::string> mtCommand = {
    mt, "/nologo", "/manifest", targetName + ".manifest",
    "/outputresource:" + targetName + ";#" + std::to_string(type)
  };
  return plimo::RunCommand("MT", mtCommand, verbose) ? 0 : -1;
}
