#ifndef plVardoUpdateHandler_h
#define plVardoUpdateHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <iosfwd>
#include <string>

class plVardoVC;

// The update step, handler "update": finds the version-control tool of the
// source tree, lets its driver update the tree and writes Update.xml.
class plVardoUpdateHandler : public plVardoGenericHandler
{
public:
  // ORDER UPDATETYPES: keep the enum and plVardoUpdateHandlerUpdateToString
  // in step.
  enum
  {
    e_UNKNOWN = 0,
    e_CVS,
    e_SVN,
    e_BZR,
    e_GIT,
    e_HG,
    e_LAST
  };

  plVardoUpdateHandler();
  const char* GetNameOfClass() override { return "plVardoUpdateHandler"; }
  bool IsA(const char* type) override;
  // The number of updated files, or -1 when the step could not run or the
  // update command failed.
  int ProcessHandler() override;
  void Initialize() override;

  // The type named by the marker entry of the directory; e_UNKNOWN when
  // none.
  int DetectVCS(const char* dir);
  // The type named in type, or in cmd when type is empty; e_UNKNOWN when
  // none.
  int DetermineType(const char* cmd, const char* type);
  // Sets the type and the command; false after a message when no command
  // is configured.
  bool SelectVCS();
  int GetUpdateType() const { return this->UpdateType; }
  std::string const& GetUpdateCommand() const { return this->UpdateCommand; }

private:
  // Rows of Update.xml up to the update type.
  void WriteXMLHead(std::ostream& os, plVardoVC& vc,
                    std::string const& startTime, unsigned int startTimeTime);

  std::string UpdateCommand;
  int UpdateType;
};

// The name of an update type; "Unknown" outside the table.
const char* plVardoUpdateHandlerUpdateToString(int type);

#endif
