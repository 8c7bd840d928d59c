/*
 * Expands $<...> expressions in a string, innermost first. Process copies the input to Data and
 * pushes the offset where each expression opens on Barriers; a closing > makes Evaluate replace
 * the text from the latest offset by its value, which thereby becomes part of any enclosing
 * expression. The returned pointer leads into Data, so the next Process call invalidates it.
 * Targets gathers the targets used and is not cleared between calls.
 */
#include "Language/plGeneratorExpression.h"

#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Model/plTarget.h"
#include "Driver/plimo.h"

#include "ostra/SystemTools.h"

#include <cstring>

plGeneratorExpression::plGeneratorExpression(
  plMakefile* mf, const char* config, plListFileBacktrace const& backtrace,
  bool quiet)
  : Makefile(mf)
  , Config(config)
  , Backtrace(backtrace)
  , Quiet(quiet)
{
  // Anchored at both ends, so the whole expression must match. $<TARGET_SONAME_FILE_DIR:foo> gives
  // the groups _SONAME, _DIR and foo; a target name with a dot does not match and ends up as
  // unrecognized syntax.
  this->TargetInfo.compile("^\\$<TARGET"
                           "(|_SONAME|_LINKER)"
                           "_FILE(|_NAME|_DIR)"
                           ":([A-Za-z0-9_-]+)>$");
}

const char* plGeneratorExpression::Process(std::string const& input)
{
  return this->Process(input.c_str());
}

const char* plGeneratorExpression::Process(const char* input)
{
  this->Data.clear();
  // A run that stopped on an error or ended inside an open expression leaves offsets behind.
  this->Barriers = std::stack<std::size_t>();

  for (const char* c = input; c && *c; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      this->Barriers.push(this->Data.size());
      this->Data.push_back('$');
      this->Data.push_back('<');
      ++c;
    } else if (c[0] == '>' && !this->Barriers.empty()) {
      // Stored before evaluating, because Evaluate matches the complete text including the >.
      // Outside an open expression a > is plain text.
      this->Data.push_back('>');
      if (!this->Evaluate()) {
        // The output then ends with the failed expression, and the rest of the input is dropped.
        break;
      }
      this->Barriers.pop();
    } else {
      this->Data.push_back(*c);
    }
  }
  // Terminates the text for use as a C string, so null or empty input yields "".
  this->Data.push_back('\0');
  return this->Data.data();
}

// Replaces the innermost open expression, which ends the output, by its
// value.  False only after reporting a failure.
bool plGeneratorExpression::Evaluate()
{
  // For a$<CONFIGURATION>b with the configuration Debug, start is 1: the text from there is cut,
  // Debug is put in its place, and the final output is aDebugb.
  std::size_t start = this->Barriers.top();
  std::string expr(this->Data.begin() + start, this->Data.end());
  std::string result;
  if (this->Evaluate(expr.c_str(), result)) {
    this->Data.erase(this->Data.begin() + start, this->Data.end());
    this->Data.insert(this->Data.end(), result.begin(), result.end());
    return true;
  }
  // In quiet mode the failed expression stays in the output as written, and scanning goes on as if
  // it had succeeded.
  if (this->Quiet) {
    return true;
  }
  this->ReportError(expr, result);
  return false;
}

void plGeneratorExpression::ReportError(std::string const& expr,
                                        std::string const& reason) const
{
  std::string msg = "Error evaluating generator expression:\n  ";
  msg += expr;
  msg += "\n";
  msg += reason;
  plimo* cm = this->Makefile ? this->Makefile->GetPlimoInstance() : nullptr;
  if (cm) {
    cm->IssueMessage(plimo::FATAL_ERROR, msg, this->Backtrace);
  } else {
    plSystemTools::Error(msg.c_str());
  }
}

bool plGeneratorExpression::Evaluate(const char* expr, std::string& result)
{
  if (this->TargetInfo.find(expr)) {
    return this->EvaluateTargetInfo(result);
  }
  if (strcmp(expr, "$<CONFIGURATION>") == 0) {
    result = this->Config ? this->Config : "";
    return true;
  }
  result = "Expression syntax not recognized.";
  return false;
}

bool plGeneratorExpression::EvaluateTargetInfo(std::string& result)
{
  // The groups: kind of file, part of the path, target name.
  std::string kind = this->TargetInfo.match_text(1);
  std::string part = this->TargetInfo.match_text(2);
  std::string name = this->TargetInfo.match_text(3);

  plTarget* target =
    this->Makefile ? this->Makefile->FindTargetToUse(name.c_str()) : nullptr;
  if (!target) {
    result = "No target \"" + name + "\"";
    return false;
  }
  plTarget::TargetType type = target->GetType();
  if (type != plTarget::EXECUTABLE && type != plTarget::STATIC_LIBRARY &&
      type != plTarget::SHARED_LIBRARY && type != plTarget::MODULE_LIBRARY &&
      type != plTarget::UNKNOWN_LIBRARY) {
    result = "Target \"" + name + "\" is not an executable or library.";
    return false;
  }
  // Recorded before the checks below, so a target refused for its kind of file is still in the
  // set.
  this->Targets.insert(target);

  if (kind.empty()) {
    result = target->GetFullPath(this->Config, false, true);
  } else if (kind == "_LINKER") {
    if (!target->IsLinkable()) {
      result = "TARGET_LINKER_FILE is allowed only for libraries and "
               "executables with ENABLE_EXPORTS.";
      return false;
    }
    result = target->GetFullPath(this->Config, target->HasImportLibrary());
  } else {
    if (target->IsDLLPlatform()) {
      result = "TARGET_SONAME_FILE is not allowed for DLL target platforms.";
      return false;
    }
    if (type != plTarget::SHARED_LIBRARY) {
      result = "TARGET_SONAME_FILE is allowed only for SHARED libraries.";
      return false;
    }
    result = target->GetDirectory(this->Config) + "/" +
      target->GetSOName(this->Config);
  }

  // Each kind has produced a full path by now, so one cut serves them all: /lib/libfoo.so becomes
  // libfoo.so for _NAME and /lib for _DIR.
  if (part == "_NAME") {
    result = plsys::SystemTools::GetFilenameName(result);
  } else if (part == "_DIR") {
    result = plsys::SystemTools::GetFilenamePath(result);
  }
  return true;
}
