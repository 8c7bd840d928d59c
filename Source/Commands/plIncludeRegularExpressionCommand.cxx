/*
 * Passes the expressions of the call on to the makefile, the one for following files first and
 * then, if given, the one for complaints.
 */
#include "Commands/plIncludeRegularExpressionCommand.h"

#include "Language/plMakefile.h"

bool plIncludeRegularExpressionCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty() || args.size() > 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->Makefile->SetIncludeRegularExpression(args[0].c_str());
  // With one argument the complain expression keeps its current value; it is not put back to the
  // default.
  if (args.size() > 1) {
    this->Makefile->SetComplainRegularExpression(args[1].c_str());
  }
  return true;
}

const char* plIncludeRegularExpressionCommand::GetFullDocumentation()
{
  return "  include_regular_expression(regex_match [regex_complain])\n"
         "Sets the expressions the dependency scanner applies to included "
         "file names: only names that regex_match finds are followed "
         "(default \"^.*$\", every name), and a name that regex_complain "
         "finds is reported when the file cannot be found (default "
         "\"^$\", none).";
}
