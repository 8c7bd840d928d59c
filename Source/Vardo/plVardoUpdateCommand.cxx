/*
 * Prepares the update step for a script: it resolves the source directory, copies the script's
 * version-control variables into the Vardo configuration and passes the directory to the "update"
 * handler. The handler picks its command from those settings when it runs, so they are in place
 * before it is returned. Without a handler or a directory an error is set and null is returned.
 */
#include "Vardo/plVardoUpdateCommand.h"

#include "Vardo/plVardo.h"
#include "Vardo/plVardoGenericHandler.h"

plVardoGenericHandler* plVardoUpdateCommand::InitializeHandler()
{
  std::string source =
    this->DirectoryFrom(KeywordSource, "VARDO_SOURCE_DIRECTORY");
  this->Driver->SetVardoConfiguration("SourceDirectory", source.c_str());
  static const char* const Copied[][2] = {
    { "UpdateCommand", "VARDO_UPDATE_COMMAND" },
    { "UpdateOptions", "VARDO_UPDATE_OPTIONS" },
    { "CVSCommand", "VARDO_CVS_COMMAND" },
    { "CVSUpdateOptions", "VARDO_CVS_UPDATE_OPTIONS" },
    { "SVNCommand", "VARDO_SVN_COMMAND" },
    { "SVNUpdateOptions", "VARDO_SVN_UPDATE_OPTIONS" },
    { "BZRCommand", "VARDO_BZR_COMMAND" },
    { "BZRUpdateOptions", "VARDO_BZR_UPDATE_OPTIONS" },
    { "GITCommand", "VARDO_GIT_COMMAND" },
    { "GITUpdateOptions", "VARDO_GIT_UPDATE_OPTIONS" },
    { "GITUpdateCustom", "VARDO_GIT_UPDATE_CUSTOM" },
    { "HGCommand", "VARDO_HG_COMMAND" },
    { "HGUpdateOptions", "VARDO_HG_UPDATE_OPTIONS" },
  };
  for (const auto& c : Copied) {
    this->Driver->SetVardoConfigurationFromPlimoVariable(this->Makefile, c[0],
                                                         c[1]);
  }
  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("update");
  if (!handler) {
    this->SetError("internal Vardo error. Cannot instantiate update handler");
    return nullptr;
  }
  if (source.empty()) {
    this->SetError("source directory not specified. Please use SOURCE tag");
    return nullptr;
  }
  // The handler takes the directory from this option, not from the configuration entry set above.
  handler->SetOption("SourceDirectory", source.c_str());
  return handler;
}
