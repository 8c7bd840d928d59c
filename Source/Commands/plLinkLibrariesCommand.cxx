/*
 * Walks the words once and adds each library to the makefile, with a link type when a keyword
 * comes right before it.
 */
#include "Commands/plLinkLibrariesCommand.h"

#include "Language/plMakefile.h"
#include "Model/plTarget.h"

bool plLinkLibrariesCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "debug" && args[i] != "optimized") {
      this->Makefile->AddLinkLibrary(args[i].c_str());
      continue;
    }
    // Checked before the index moves on, so the read of the following word stays in range.
    if (i + 1 == args.size()) {
      this->SetError("The \"" + args[i] +
                     "\" argument must be followed by a library");
      return false;
    }
    plTarget::LinkLibraryType type =
      args[i] == "debug" ? plTarget::DEBUG : plTarget::OPTIMIZED;
    // A keyword covers one library: in "debug a b", a is added as DEBUG and b without a type. The
    // word after a keyword is taken as a library whatever it says.
    ++i;
    this->Makefile->AddLinkLibrary(args[i].c_str(), type);
  }
  return true;
}

const char* plLinkLibrariesCommand::GetFullDocumentation()
{
  return "Link libraries to all targets added later.\n"
         "  link_libraries(library1 <debug | optimized> library2 ...)\n"
         "Every target declared afterwards in this directory, and in the "
         "directories added below it, links the libraries.  A library "
         "after debug is linked only in debug configurations, one after "
         "optimized only in the others.  New projects use "
         "target_link_libraries() instead.";
}
