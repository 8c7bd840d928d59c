#ifndef plVardoSubmitHandler_h
#define plVardoSubmitHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <cstdio>
#include <iosfwd>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Logs through the submit handler, with the secrets of the submission
// masked.
#define plVardoSubmitLog(handler, logType, msg)                               \
  do {                                                                        \
    std::ostringstream plVardoSubmitLogMessage;                               \
    plVardoSubmitLogMessage << msg;                                           \
    (handler)->LogMasked(plVardo::logType, __FILE__, __LINE__,                \
                         plVardoSubmitLogMessage.str());                      \
  } while (0)

// The submit step, handler "submit": sends the result files of the
// selected parts and the extra files to the dashboard server by the drop
// method of the configuration.
class plVardoSubmitHandler : public plVardoGenericHandler
{
public:
  plVardoSubmitHandler();
  ~plVardoSubmitHandler() override;
  const char* GetNameOfClass() override { return "plVardoSubmitHandler"; }
  bool IsA(const char* type) override;
  // 0 for success, -1 after a message.
  int ProcessHandler() override;
  // All parts selected, no extra files, no proxies, flags clear.
  void Initialize() override;

  // Selects exactly the parts of the set.
  void SelectParts(std::set<plVardo::Part> const& parts);
  // Adds extra files to submit: paths, or names in the tag directory.
  void SelectFiles(std::set<std::string> const& files);
  // Site___BuildName___Tag-Model___XML___
  std::string GetSubmitResultsPrefix();

  // Reads the reply document of a Rindle server.
  class ResponseParser;

  // Writes the message with every secret of the submission masked.
  void LogMasked(int logType, const char* file, int line,
                 std::string const& msg);

protected:
  typedef std::set<std::string> FileSet;

  // The transports; each returns true when every file was sent.
  bool SubmitUsingFTP(std::string const& localprefix, FileSet const& files,
                      std::string const& remoteprefix,
                      std::string const& url);
  bool SubmitUsingHTTP(std::string const& localprefix, FileSet const& files,
                       std::string const& remoteprefix,
                       std::string const& url);
  // Asks an older server to process each uploaded file.
  bool TriggerUsingHTTP(FileSet const& files, std::string const& remoteprefix,
                        std::string const& url);
  bool SubmitUsingSCP(std::string const& scp_command,
                      std::string const& localprefix, FileSet const& files,
                      std::string const& remoteprefix,
                      std::string const& url);
  bool SubmitUsingCP(std::string const& localprefix, FileSet const& files,
                     std::string const& remoteprefix,
                     std::string const& destination);
  // Not available in this build: always false.
  bool SubmitUsingXMLRPC(std::string const& localprefix, FileSet const& files,
                         std::string const& remoteprefix,
                         std::string const& url);
  // Judges one reply of the server into HasWarnings and HasErrors.
  void ParseResponse(std::vector<char> chunk);

  // The text with the secrets, authorization values, FTP passwords and
  // URL passwords replaced by "******".
  std::string MaskSecrets(std::string const& text) const;
  // Writes the masked text to the submit log, when one is open.
  void WriteSubmitLog(std::string const& text);

  std::string HttpProxy;
  int HttpProxyType; // 0 none, 1 HTTP, 2 SOCKS4, 3 SOCKS5
  std::string HttpProxyAuth;
  std::string FtpProxy;
  int FtpProxyType;
  std::ostream* SubmitLog; // set only while ProcessHandler runs
  bool PartSelected[plVardo::PartCount];
  bool RindleServer;
  bool HasWarnings;
  // The reply flag of the file being sent.
  bool HasErrors;
  // Whether the replies to any file still reported errors.
  bool ServerErrors;
  FileSet SelectedFiles;

  // The file to read for a name of the set and its name on the server: the
  // name itself when it exists, else below the prefix; a compressed result
  // file travels as such.
  void ResolveFile(std::string const& localprefix, std::string const& file,
                   std::string const& remoteprefix, std::string& local,
                   std::string& remote);
  // A file that lies on disk only compressed is sent so, named ".gz".
  static void UseCompressed(std::string& local, std::string& remote);

private:
  // The secret texts of this run in every form they may take.
  void CollectSecrets();
  void ReadProxySettings();
  // The set of files to send, recording the result files first.
  FileSet GatherFiles(std::string const& buildDirectory);
  int SubmitByFTP(std::string const& buildDirectory, FileSet const& files,
                  std::string const& prefix, std::ostream& log);
  int SubmitByHTTP(std::string const& buildDirectory, FileSet const& files,
                   std::string const& prefix, std::ostream& log);
  int SubmitByCopy(std::string const& method,
                   std::string const& buildDirectory, FileSet const& files,
                   std::string const& prefix, std::ostream& log);
  // The trigger after an upload unless the server is a Rindle server;
  // false after the messages.
  bool Trigger(FileSet const& files, std::string const& prefix,
               std::ostream& log);
  // "user:******@" (or "user@") as the drop-site lines show it; empty
  // without a user.
  std::string ShownCredentials();
  // The address with the shown credentials after its scheme, and a
  // password it holds itself masked.
  std::string ShowAddress(std::string const& url);
  // Gives the drop-site credentials to the transfer handle, also a
  // password without a user when alwaysUser is set; false when none.
  bool SetCredentials(void* curl, bool alwaysUser);
  // Opens the file to send; false after a message.
  bool OpenForUpload(std::string const& local, FILE*& file);
  // Repeats a failed HTTP upload as configured, showing the reason of
  // each failure before its wait; the last transfer code.  file is
  // reopened for each attempt (null when that failed); errorBuffer is the
  // transfer's error text.
  int RetryUpload(void* curl, std::string const& local, FILE*& file,
                  std::vector<char>& chunk, std::vector<char>& chunkDebug,
                  char* errorBuffer, int res);

  // A transfer's reply and the library's records, at DEBUG when not
  // empty.
  void LogReply(std::vector<char> const& reply);
  void LogDebugOutput(std::vector<char> const& records);
  // The reply of a failed transfer in the submit log ("   Curl output
  // was: ", also for none when always is set) and at ERROR_MESSAGE.
  void ReportFailedReply(std::vector<char> const& reply, bool always);
  // The messages of a file that could not be uploaded.
  void ReportUploadFailure(std::string const& local, std::string const& error,
                           std::vector<char> const& reply, bool always);

  std::vector<std::string> Secrets; // longest first
};

#endif
