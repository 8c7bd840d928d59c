/*
 * Checks the sub-command word, hands the expression text to the parser helper and stores the
 * integer it yields as decimal text in a variable of the current directory. Both steps report
 * failure through SetError and a false result.
 */
#include "Commands/plMathCommand.h"

#include "Language/plExprParserHelper.h"
#include "Language/plMakefile.h"

#include <cstdio>

bool plMathCommand::InitialPass(std::vector<std::string> const& args,
                                plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("must be called with at least one argument.");
    return false;
  }
  if (args[0] == "EXPR") {
    return this->HandleExprCommand(args);
  }
  std::string e = "does not recognize sub-command " + args[0];
  this->SetError(e.c_str());
  return false;
}

bool plMathCommand::HandleExprCommand(std::vector<std::string> const& args)
{
  // The count includes the word EXPR itself, so the expression must arrive as one argument: 5 * 3
  // passed as three separate words makes five arguments and is refused.
  if (args.size() != 3) {
    this->SetError("EXPR called with incorrect arguments.");
    return false;
  }
  std::string const& expression = args[2];
  // Division by zero and overflow are reported as parse errors.
  plExprParserHelper helper;
  if (!helper.ParseString(expression.c_str(), 0)) {
    std::string e = "cannot parse the expression: \"" + expression +
      "\": " + helper.GetError();
    this->SetError(e.c_str());
    return false;
  }
  // The longest 32-bit result, -2147483648, takes 11 characters and a terminator, so 32 bytes
  // cannot cut it short.
  char buffer[32];
  snprintf(buffer, sizeof(buffer), "%d", helper.GetResult());
  this->Makefile->AddDefinition(args[1].c_str(), buffer);
  return true;
}

const char* plMathCommand::GetFullDocumentation()
{
  return "  math(EXPR <output variable> <math expression>)\n"
         "Evaluates the integer expression and stores the decimal result "
         "in the output variable.  The operators are + - * / % | & ^ << >> "
         "and parentheses, with the precedence of C; there are no unary "
         "operators.  Arithmetic is 32-bit signed.  For example\n"
         "  math(EXPR value \"5 * ( 10 + 13 )\")\n"
         "sets value to 115.";
}
