/*
 * Runs the command given after "--", passes on its output and exit value and, when
 * VARDO_LAUNCH_LOGS names a directory, records a failure or warning there as XML. The constructor
 * parses the arguments, derives the file names and allocates the process; Run then executes the
 * child, lets CheckResults judge the exit value and logs, and calls LoadConfig and WriteXML if a
 * fragment is due. The two log files connect these steps: RunChild writes them, ScrapeLog and
 * DumpFileToXML read them, and the destructor deletes them.
 */
#include "Vardo/plVardoLaunch.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"

#include "ostra/FileStream.h"
#include "ostra/MD5.h"
#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// The word must start the line or follow a space or colon, in any letter case: "a.c:3: Warning: x"
// matches, "nowarning" does not.
const char* const BuiltInWarningRules[] = {
  "(^|[ :])[Ww][Aa][Rr][Nn][Ii][Nn][Gg]",
  "(^|[ :])[Rr][Ee][Mm][Aa][Rr][Kk]",
  "(^|[ :])[Nn][Oo][Tt][Ee]",
};

struct OutputTypeRow
{
  const char* TargetType;
  const char* OutputType;
};

const OutputTypeRow OutputTypes[] = {
  { "EXECUTABLE", "executable" },
  { "SHARED_LIBRARY", "shared library" },
  { "MODULE_LIBRARY", "module library" },
  { "STATIC_LIBRARY", "static library" },
};

} // namespace

int plVardoLaunch::Main(int argc, const char* const* argv)
{
  if (argc == 2) {
    std::cerr << "vardo --launch: this mode is for internal Vardo use only"
              << std::endl;
    return 1;
  }
  plVardoLaunch self(argc, argv);
  return self.Run();
}

// The starting values cover a refused command line: NoLogging stays true, so the destructor has no
// logs to remove, and Child stays null, which Run turns into -1.
plVardoLaunch::plVardoLaunch(int argc, const char* const* argv)
  : CommandArgCount(0)
  , CommandArgs(nullptr)
  , NoLogging(true)
  , Child(nullptr)
  , ExitValue(1)
  , SawOutput(false)
  , SawErrorOutput(false)
  , WarningRulesLoaded(false)
{
  this->WorkingDirectory = plsys::SystemTools::GetCurrentWorkingDirectory();
  if (!this->ParseArguments(argc, argv)) {
    return;
  }
  // The names are hashed from the working directory and the command words, so both must be set by
  // now.
  this->ComputeFileNames();
  this->Child = plsysProcess_New();
}

plVardoLaunch::~plVardoLaunch()
{
  plsysProcess_Delete(this->Child);
  if (!this->NoLogging) {
    plsys::SystemTools::RemoveFile(this->OutputLogPath.c_str());
    plsys::SystemTools::RemoveFile(this->ErrorLogPath.c_str());
  }
}

// With "vardo --launch --source a.c --language CXX -- cc -c a.c", argc is 10 and the separator is
// at i = 6, so CommandArgCount becomes 3 and CommandArgs points at "cc". Words before the
// separator that are neither an option nor its value, such as "--launch", are passed over.
bool plVardoLaunch::ParseArguments(int argc, const char* const* argv)
{
  struct
  {
    const char* Name;
    std::string* Value;
  } const options[] = {
    { "--output", &this->OutputArg },
    { "--source", &this->SourceArg },
    { "--language", &this->LanguageArg },
    { "--target-name", &this->TargetNameArg },
    { "--target-type", &this->TargetTypeArg },
    { "--build-dir", &this->BuildDirArg },
  };
  std::string* pending = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) {
      this->CommandArgCount = argc - i - 1;
      // The program's argument array ends with a null pointer, so this tail is already the
      // null-terminated array that plsysProcess_SetCommand takes.
      this->CommandArgs = argv + i + 1;
      for (int j = i + 1; j < argc; ++j) {
        this->HandleRealArg(argv[j]);
      }
      if (this->LanguageArg == "CXX") {
        this->LanguageArg = "C++";
      }
      return true;
    }
    std::string* option = nullptr;
    for (auto const& o : options) {
      if (strcmp(arg, o.Name) == 0) {
        option = o.Value;
      }
    }
    if (option) {
      // An option directly followed by another option loses its turn and keeps its empty value.
      pending = option;
    } else if (pending) {
      *pending = arg;
      pending = nullptr;
    }
  }
  std::cerr << "No launch/command separator ('--') found!\n";
  return false;
}

void plVardoLaunch::HandleRealArg(const char* arg)
{
  this->CommandWords.emplace_back(arg);
}

void plVardoLaunch::ComputeFileNames()
{
  // An unset or empty variable leaves NoLogging true: the child then shares our output streams and
  // no fragment is made.
  const char* d = plsys::SystemTools::GetEnv("VARDO_LAUNCH_LOGS");
  if (!d || !*d) {
    return;
  }
  this->NoLogging = false;
  this->FragmentDirectory = d;
  plsys::SystemTools::ConvertToUnixSlashes(this->FragmentDirectory);
  this->FragmentDirectory += "/";

  // Hashing the directory and the words gives a command the same file names on each run, while
  // different commands that run side by side in one log directory get their own.
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  auto append = [md5](const std::string& s) {
    plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>(s.data()),
                    static_cast<int>(s.size()));
  };
  append(this->WorkingDirectory);
  for (const std::string& w : this->CommandWords) {
    append(w);
  }
  // The hex form fills exactly 32 characters and adds no terminator, so the length is passed to
  // assign.
  char hash[32];
  plsysMD5_FinalizeHex(md5, hash);
  plsysMD5_Delete(md5);
  this->CommandHash.assign(hash, 32);

  this->OutputLogPath =
    this->FragmentDirectory + "launch-" + this->CommandHash + "-out.txt";
  this->ErrorLogPath =
    this->FragmentDirectory + "launch-" + this->CommandHash + "-err.txt";
}

int plVardoLaunch::Run()
{
  if (!this->Child) {
    std::cerr << "Could not allocate plsysProcess instance!\n";
    return -1;
  }
  this->RunChild();
  if (!this->CheckResults()) {
    this->LoadConfig();
    this->WriteXML();
  }
  return this->ExitValue;
}

void plVardoLaunch::RunChild()
{
  // No command, or the shell's no-op ":", counts as success without starting a process. As no
  // output is seen either, CheckResults finds nothing to record.
  if (this->CommandWords.empty() || this->CommandWords[0] == ":") {
    this->ExitValue = 0;
    return;
  }
  plsysProcess* cp = this->Child;
  plsysProcess_SetCommand(cp, this->CommandArgs);

  // Being local, these streams are closed on return, so the logs are complete before ScrapeLog
  // opens them. Streams that lived longer could still hold buffered text.
  plsys::ofstream fout;
  plsys::ofstream ferr;
  if (this->NoLogging) {
    plsysProcess_SetPipeShared(cp, plsysProcess_Pipe_STDOUT, 1);
    plsysProcess_SetPipeShared(cp, plsysProcess_Pipe_STDERR, 1);
  } else {
    fout.open(this->OutputLogPath.c_str(), std::ios::out | std::ios::binary);
    ferr.open(this->ErrorLogPath.c_str(), std::ios::out | std::ios::binary);
  }
  plsysProcess_Execute(cp);

  // Each block goes to the log and straight on to our own stream, flushed so that it shows up as
  // the command produces it. Shared pipes deliver nothing here, so that case skips the loop.
  if (!this->NoLogging) {
    char* data;
    int length;
    int pipe;
    while ((pipe = plsysProcess_WaitForData(cp, &data, &length, nullptr))) {
      std::streamsize n = length;
      if (pipe == plsysProcess_Pipe_STDOUT) {
        fout.write(data, n);
        std::cout.write(data, n);
        std::cout.flush();
        this->SawOutput = true;
      } else if (pipe == plsysProcess_Pipe_STDERR) {
        ferr.write(data, n);
        std::cerr.write(data, n);
        std::cerr.flush();
        this->SawErrorOutput = true;
      }
    }
  }
  plsysProcess_WaitForExit(cp, nullptr);
  this->ExitValue = plsysProcess_GetExitValue(cp);
}

// A nonzero exit value settles the matter without reading a log. Warnings are looked for only
// after a success, in the error log first, and only in a log whose stream produced something.
bool plVardoLaunch::CheckResults()
{
  if (this->NoLogging) {
    return true;
  }
  if (this->IsError()) {
    return false;
  }
  if ((this->SawErrorOutput && this->ScrapeLog(this->ErrorLogPath)) ||
      (this->SawOutput && this->ScrapeLog(this->OutputLogPath))) {
    return false;
  }
  return true;
}

void plVardoLaunch::LoadScrapeRules()
{
  if (this->WarningRulesLoaded) {
    return;
  }
  // ScrapeLog can run twice, once per log; without this flag the second run would add every rule
  // again.
  this->WarningRulesLoaded = true;
  for (const char* r : BuiltInWarningRules) {
    this->WarningRules.emplace_back(plsys::RegularExpression(r), r);
  }
  this->LoadScrapeRules("Warning", this->WarningRules);
  this->LoadScrapeRules("WarningSuppress", this->SuppressRules);
}

void plVardoLaunch::LoadScrapeRules(const char* purpose, Rules& rules)
{
  // The purposes lead to CustomWarning.txt and CustomWarningSuppress.txt, with one expression per
  // line. A missing file adds nothing and an expression that does not compile is dropped.
  std::string fname = this->FragmentDirectory + "Custom" + purpose + ".txt";
  plsys::ifstream fin(fname.c_str(), std::ios::in | std::ios::binary);
  std::string line;
  plsys::RegularExpression rex;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (rex.compile(line.c_str())) {
      rules.emplace_back(rex, line);
    }
  }
}

bool plVardoLaunch::ScrapeLog(const std::string& fname)
{
  this->LoadScrapeRules();
  plsys::ifstream fin(fname.c_str(), std::ios::in | std::ios::binary);
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    std::string warnGaveUp;
    std::string suppressGaveUp;
    // Suppressing rules are tried only on lines the warning rules did not clear. If warn is -1 and
    // a suppressing rule matches, the line is skipped; if warn is 1 and the suppressing rules
    // return -1, it counts and the suppressing rule is named. When both gave up, the warning rule
    // is the one named.
    int warn = Match(line, this->WarningRules, warnGaveUp);
    if (warn == 0 || Match(line, this->SuppressRules, suppressGaveUp) > 0) {
      continue;
    }
    const std::string& rule = warn < 0 ? warnGaveUp : suppressGaveUp;
    if (!rule.empty()) {
      std::cerr << "Regular expression \"" << rule
                << "\" could not be matched against an output line of "
                << line.size() << " characters: it needs too much "
                << "backtracking; the line "
                << (warn < 0 ? "counts" : "still counts") << " as a warning."
                << std::endl;
    }
    // The first line that counts decides; the rest of the log is not read.
    return true;
  }
  return false;
}

// A rule that gave up does not end the search, since a later one may still match; only the first
// such text is kept. gaveUp must be empty on entry, because its emptiness decides between 0 and
// -1. The rules are not const because find keeps its match in the expression.
int plVardoLaunch::Match(const std::string& line, Rules& rules,
                         std::string& gaveUp)
{
  for (auto& r : rules) {
    if (r.first.find(line)) {
      return 1;
    }
    if (r.first.too_deep() && gaveUp.empty()) {
      gaveUp = r.second;
    }
  }
  return gaveUp.empty() ? 0 : -1;
}

// Reads the launch configuration as a script, with generators made just for this, to learn the
// source directory that WriteXMLAction shortens paths against. If the file is absent or cannot be
// read, ProjectSourceDirectory stays empty and paths are written as given.
void plVardoLaunch::LoadConfig()
{
  plimo cm;
  std::unique_ptr<plGlobalGenerator> gg(new plGlobalGenerator);
  gg->SetPlimoInstance(&cm);
  std::unique_ptr<plLocalGenerator> lg(gg->CreateLocalGenerator());
  plMakefile* mf = lg->GetMakefile();
  std::string fname = this->FragmentDirectory + "VardoLaunchConfig.plimo";
  if (plsys::SystemTools::FileExists(fname.c_str()) &&
      mf->ReadListFile(fname.c_str())) {
    this->ProjectSourceDirectory =
      mf->GetSafeDefinition("VARDO_SOURCE_DIRECTORY");
    plsys::SystemTools::ConvertToUnixSlashes(this->ProjectSourceDirectory);
  }
  lg.reset();
  gg.reset();
}

// The target's labels come first in the file, indented by one space, then unindented source paths,
// each followed by its own indented labels. For the source "/s/a.c" and the lines " T", "/s/b.c",
// " B", "/s/a.c", " A", the set becomes T and A.
void plVardoLaunch::LoadLabels()
{
  if (this->BuildDirArg.empty() || this->TargetNameArg.empty()) {
    return;
  }
  std::string fname = this->BuildDirArg + "/PlimoFiles/" +
    this->TargetNameArg + ".dir/Labels.txt";
  std::string source = this->SourceArg;
  plsys::SystemTools::ConvertToUnixSlashes(source);
  plsys::ifstream fin(fname.c_str(), std::ios::in | std::ios::binary);
  if (!fin) {
    return;
  }
  bool inTarget = true;
  bool inSource = false;
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (line[0] == ' ') {
      if (inTarget || inSource) {
        this->LabelSet.insert(line.substr(1));
      }
    } else {
      // An unindented line ends the reading once our source's labels are done, or right away when
      // no source was given and only the target's labels are wanted.
      if (source.empty() || inSource) {
        break;
      }
      inTarget = false;
      inSource = SourceMatches(line, source);
    }
  }
}

// Reached only when CheckResults asks for a fragment, so an exit value of 0 here means a warning.
void plVardoLaunch::WriteXML()
{
  std::string fname = this->FragmentDirectory +
    (this->IsError() ? "error-" : "warning-") + this->CommandHash + ".xml";
  // Without a launch directory nothing is written.
  if (!plsys::SystemTools::FileIsDirectory(this->FragmentDirectory.c_str())) {
    return;
  }
  plGeneratedFileStream fxml(fname.c_str(), true);
  fxml << "\t<Failure type=\"" << (this->IsError() ? "Error" : "Warning")
       << "\">\n";
  this->WriteXMLAction(fxml);
  this->WriteXMLCommand(fxml);
  this->WriteXMLResult(fxml);
  this->WriteXMLLabels(fxml);
  fxml << "\t</Failure>\n";
}

void plVardoLaunch::WriteXMLAction(std::ostream& fxml)
{
  fxml << "\t\t<!-- Meta-information about the build action -->\n"
       << "\t\t<Action>\n";
  if (!this->TargetNameArg.empty()) {
    fxml << "\t\t\t<TargetName>" << plXMLSafe(this->TargetNameArg)
         << "</TargetName>\n";
  }
  if (!this->LanguageArg.empty()) {
    fxml << "\t\t\t<Language>" << plXMLSafe(this->LanguageArg)
         << "</Language>\n";
  }
  std::string source = this->SourceArg;
  plsys::SystemTools::ConvertToUnixSlashes(source);
  if (!source.empty()) {
    // The path is shortened only when both are full paths and the source lies below the project:
    // with "/p", "/p/src/a.c" becomes "src/a.c". A source elsewhere keeps its whole path.
    if (!this->ProjectSourceDirectory.empty() &&
        plsys::SystemTools::FileIsFullPath(source.c_str()) &&
        plsys::SystemTools::FileIsFullPath(
          this->ProjectSourceDirectory.c_str()) &&
        plsys::SystemTools::IsSubDirectory(
          source.c_str(), this->ProjectSourceDirectory.c_str())) {
      source = plSystemTools::RelativePath(
        this->ProjectSourceDirectory.c_str(), source.c_str());
    }
    fxml << "\t\t\t<SourceFile>" << plXMLSafe(source) << "</SourceFile>\n";
  }
  if (!this->OutputArg.empty()) {
    fxml << "\t\t\t<OutputFile>" << plXMLSafe(this->OutputArg)
         << "</OutputFile>\n";
  }
  const char* outputType = nullptr;
  // Without a target type, a given source means a compile, hence an object file. A target type
  // that is not in the table gets no OutputType element.
  if (this->TargetTypeArg.empty()) {
    if (!this->SourceArg.empty()) {
      outputType = "object file";
    }
  } else {
    for (auto const& t : OutputTypes) {
      if (this->TargetTypeArg == t.TargetType) {
        outputType = t.OutputType;
      }
    }
  }
  if (outputType) {
    fxml << "\t\t\t<OutputType>" << plXMLSafe(outputType)
         << "</OutputType>\n";
  }
  fxml << "\t\t</Action>\n";
}

void plVardoLaunch::WriteXMLCommand(std::ostream& fxml)
{
  fxml << "\n"
       << "\t\t<!-- Details of command -->\n"
       << "\t\t<Command>\n";
  if (!this->WorkingDirectory.empty()) {
    fxml << "\t\t\t<WorkingDirectory>" << plXMLSafe(this->WorkingDirectory)
         << "</WorkingDirectory>\n";
  }
  for (const std::string& w : this->CommandWords) {
    fxml << "\t\t\t<Argument>" << plXMLSafe(w) << "</Argument>\n";
  }
  fxml << "\t\t</Command>\n";
}

void plVardoLaunch::WriteXMLResult(std::ostream& fxml)
{
  fxml << "\n"
       << "\t\t<!-- Result of command -->\n"
       << "\t\t<Result>\n"
       << "\t\t\t<StdOut>";
  DumpFileToXML(fxml, this->OutputLogPath);
  fxml << "</StdOut>\n"
       << "\t\t\t<StdErr>";
  DumpFileToXML(fxml, this->ErrorLogPath);
  fxml << "</StdErr>\n"
       << "\t\t\t<ExitCondition>" << this->ExitCondition()
       << "</ExitCondition>\n"
       << "\t\t</Result>\n";
}

// WriteXMLResult puts this text into the XML as it is, so the strings that come from the process
// library are escaped here.
std::string plVardoLaunch::ExitCondition()
{
  plsysProcess* cp = this->Child;
  std::ostringstream os;
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Starting:
      os << "No process has been executed";
      break;
    case plsysProcess_State_Error:
      os << "Error administrating child process: "
         << plXMLSafe(plsysProcess_GetErrorString(cp));
      break;
    case plsysProcess_State_Exception:
      os << "Terminated abnormally: "
         << plXMLSafe(plsysProcess_GetExceptionString(cp));
      break;
    case plsysProcess_State_Executing:
      os << "The process is still executing";
      break;
    case plsysProcess_State_Exited:
      os << this->ExitValue;
      break;
    case plsysProcess_State_Expired:
      os << "Killed when timeout expired";
      break;
    case plsysProcess_State_Killed:
      os << "Killed by parent";
      break;
    case plsysProcess_State_Disowned:
      os << "Disowned";
      break;
  }
  return os.str();
}

void plVardoLaunch::WriteXMLLabels(std::ostream& fxml)
{
  // LabelSet is a set, so a label that both the target and the source carry is written once, and
  // the labels come out sorted.
  this->LoadLabels();
  if (this->LabelSet.empty()) {
    return;
  }
  fxml << "\n"
       << "\t\t<!-- Interested parties -->\n"
       << "\t\t<Labels>\n";
  for (const std::string& l : this->LabelSet) {
    fxml << "\t\t\t<Label>" << plXMLSafe(l) << "</Label>\n";
  }
  fxml << "\t\t</Labels>\n";
}

void plVardoLaunch::DumpFileToXML(std::ostream& fxml,
                                  const std::string& fname)
{
  plsys::ifstream fin(fname.c_str(), std::ios::in | std::ios::binary);
  std::string line;
  // The separator goes before each line but the first, so the element does not end in an extra
  // newline. A log that cannot be opened gives an empty element.
  const char* sep = "";
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    fxml << sep << plXMLSafe(line).Quotes(false);
    sep = "\n";
  }
}
