/*
 * Joins its arguments into one text and sends it along one of three ways: the plain message
 * output, the status display or the issued diagnostics. A table lookup on the first argument picks
 * the way and, for diagnostics, the type.
 */
#include "Commands/plMessageCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

enum MessageKind
{
  Plain,
  Status,
  Issued,
};

struct KindWord
{
  const char* Word;
  MessageKind Kind;
  plimo::MessageType Type; // for issued kinds
};

// SEND_ERROR and FATAL_ERROR share a type, so the table alone cannot tell them apart; InitialPass
// compares the word again for that.
const KindWord KindWords[] = {
  { "STATUS", Status, plimo::MESSAGE },
  { "WARNING", Issued, plimo::WARNING },
  { "AUTHOR_WARNING", Issued, plimo::AUTHOR_WARNING },
  { "SEND_ERROR", Issued, plimo::FATAL_ERROR },
  { "FATAL_ERROR", Issued, plimo::FATAL_ERROR },
};

// The kind word's row, or null when the word is part of the text.
const KindWord* FindKind(std::string const& word)
{
  // The match is exact and case-sensitive: "status" is not found and is shown as part of the text.
  for (KindWord const& k : KindWords) {
    if (word == k.Word) {
      return &k;
    }
  }
  return nullptr;
}

} // namespace

bool plMessageCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  const KindWord* kind = FindKind(args[0]);
  std::string message;
  // A kind word is skipped: (STATUS "a" "b") gives "ab", and STATUS alone gives an empty text.
  for (std::size_t i = kind ? 1 : 0; i < args.size(); ++i) {
    message += args[i];
  }

  if (!kind) {
    plSystemTools::Message(message.c_str());
  } else if (kind->Kind == Status) {
    this->Makefile->DisplayStatus(message.c_str(), -1);
  } else {
    this->Makefile->IssueMessage(kind->Type, message);
    // Only this word raises the global flag; SEND_ERROR issues the same type of message without
    // it.
    if (args[0] == "FATAL_ERROR") {
      plSystemTools::SetFatalErrorFlag();
    }
  }
  return true;
}

const char* plMessageCommand::GetFullDocumentation()
{
  return "  message([STATUS|WARNING|AUTHOR_WARNING|FATAL_ERROR|SEND_ERROR]\n"
         "          \"message to display\" ...)\n"
         "The arguments are joined without separators.  The optional first "
         "word selects the kind of message:\n"
         "  (none)         = plain message on the error stream\n"
         "  STATUS         = status line, preceded by \"-- \"\n"
         "  WARNING        = warning, processing continues\n"
         "  AUTHOR_WARNING = warning for project developers\n"
         "  SEND_ERROR     = error, processing continues, nothing is "
         "generated\n"
         "  FATAL_ERROR    = error, all processing stops";
}
