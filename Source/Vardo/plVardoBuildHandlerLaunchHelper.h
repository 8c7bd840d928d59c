#ifndef plVardoBuildHandlerLaunchHelper_h
#define plVardoBuildHandlerLaunchHelper_h

#include "Vardo/plVardoBuildHandler.h"

#include <string>
#include <vector>

// Prepares the launch directory of the build step and sets
// VARDO_LAUNCH_LOGS for as long as the build command runs.
class plVardoBuildHandler::LaunchHelper
{
public:
  explicit LaunchHelper(plVardoBuildHandler* owner);
  ~LaunchHelper();
  LaunchHelper(const LaunchHelper&) = delete;
  LaunchHelper& operator=(const LaunchHelper&) = delete;

private:
  void WriteLauncherConfig();
  void WriteScrapeMatchers(const char* purpose,
                           const std::vector<std::string>& list);

  plVardoBuildHandler& Owner;
  plVardo& Driver;
};

#endif
