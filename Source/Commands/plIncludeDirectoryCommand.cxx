/*
 * Walks the arguments from left to right and gives each directory to AddDirectory, which splits,
 * trims and completes it before it reaches the makefile. Placement is settled once, by the
 * variable or the first argument, while SYSTEM is a switch that acts on the directories after it.
 */
#include "Commands/plIncludeDirectoryCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

bool plIncludeDirectoryCommand::InitialPass(std::vector<std::string> const& args,
                                            plExecutionStatus&)
{
  if (args.empty()) {
    return true;
  }
  std::vector<std::string>::const_iterator i = args.begin();
  bool before = this->Makefile->IsOn("PLIMO_INCLUDE_DIRECTORIES_BEFORE");
  if (*i == "BEFORE") {
    before = true;
    ++i;
  } else if (*i == "AFTER") {
    before = false;
    ++i;
  }
  bool system = false;
  for (; i != args.end(); ++i) {
    if (*i == "SYSTEM") {
      system = true;
      continue;
    }
    // Only a zero-length argument is an error; one made of blanks passes here and is dropped by
    // AddDirectory.
    if (i->empty()) {
      this->SetError("given empty-string as include directory.");
      return false;
    }
    this->AddDirectory(*i, before, system);
  }
  return true;
}

void plIncludeDirectoryCommand::AddDirectory(std::string const& text,
                                             bool before, bool system)
{
  // Text is cut at the first newline and both parts are handled recursively: "a\nb\nc" gives a and
  // "b\nc", which then gives b and c. Empty parts are not passed on.
  std::string::size_type nl = text.find('\n');
  if (nl != std::string::npos) {
    if (nl > 0) {
      this->AddDirectory(text.substr(0, nl), before, system);
    }
    if (nl + 1 < text.size()) {
      this->AddDirectory(text.substr(nl + 1), before, system);
    }
    return;
  }
  std::string::size_type b = text.find_first_not_of(" \r");
  if (b == std::string::npos) {
    return;
  }
  // With "  /inc\r", b is 2 and e is 5, so the four characters "/inc" remain.
  std::string::size_type e = text.find_last_not_of(" \r");
  std::string dir = text.substr(b, e - b + 1);
  // A false value such as a failed search result is kept as written.
  if (!plSystemTools::IsOff(dir.c_str())) {
    plsys::SystemTools::ConvertToUnixSlashes(dir);
    if (!plsys::SystemTools::FileIsFullPath(dir.c_str())) {
      dir = std::string(this->Makefile->GetCurrentDirectory()) + "/" + dir;
    }
  }
  this->Makefile->AddIncludeDirectory(dir.c_str(), before);
  // The system mark is added to the normal entry and uses the same final spelling of the path.
  if (system) {
    this->Makefile->AddSystemIncludeDirectory(dir.c_str());
  }
}

const char* plIncludeDirectoryCommand::GetFullDocumentation()
{
  return "  include_directories([AFTER|BEFORE] [SYSTEM] dir1 dir2 ...)\n"
         "Adds directories to the include path of this directory and of "
         "the directories added below it afterwards.  Relative paths are "
         "taken from the current source directory.  By default they go to "
         "the end of the list; BEFORE puts them at the front, AFTER at the "
         "end, and the variable PLIMO_INCLUDE_DIRECTORIES_BEFORE changes "
         "the default.  The directories after SYSTEM are system include "
         "directories, for which some compilers report no warnings.";
}
