#include "Vardo/plVardoSubmitHandler.h"

#include "System/plXMLParser.h"

#include "ostra/SystemTools.h"

#include <cstring>
#include <ostream>

// The reply document of a Rindle server: the root "rindle" with the
// children "status", "message", "md5" and "filename", found by name
// anywhere; the last of a name counts.
class plVardoSubmitHandler::ResponseParser : public plXMLParser
{
public:
  enum StatusType
  {
    STATUS_OK,
    STATUS_WARNING,
    STATUS_ERROR
  };

  StatusType Status = STATUS_OK; // also without a status element
  std::string ServerVersion;
  std::string Filename;
  std::string MD5;
  std::string Message;

private:
  // The character data since the last start tag.
  std::vector<char> CurrentValue;

  std::string GetCurrentValue()
  {
    return std::string(this->CurrentValue.begin(), this->CurrentValue.end());
  }

  void StartElement(const char* name, const char** atts) override
  {
    this->CurrentValue.clear();
    if (strcmp(name, "rindle") == 0) {
      const char* version = FindAttribute(atts, "version");
      this->ServerVersion = version ? version : "";
    }
  }

  void CharacterDataHandler(const char* data, int length) override
  {
    this->CurrentValue.insert(this->CurrentValue.end(), data, data + length);
  }

  void EndElement(const char* name) override
  {
    std::string n = name;
    if (n == "status") {
      std::string status =
        plsys::SystemTools::UpperCase(this->GetCurrentValue());
      if (status == "OK" || status == "SUCCESS") {
        this->Status = STATUS_OK;
      } else if (status == "WARNING") {
        this->Status = STATUS_WARNING;
      } else {
        this->Status = STATUS_ERROR;
      }
    } else if (n == "filename") {
      this->Filename = this->GetCurrentValue();
    } else if (n == "md5") {
      this->MD5 = this->GetCurrentValue();
    } else if (n == "message") {
      this->Message = this->GetCurrentValue();
    }
  }
};

void plVardoSubmitHandler::ParseResponse(std::vector<char> chunk)
{
  std::string output(chunk.begin(), chunk.end());
  if (output.find("<rindle") != std::string::npos) {
    ResponseParser parser;
    parser.Parse(output.c_str());
    if (parser.Status != ResponseParser::STATUS_OK) {
      this->HasErrors = true;
      plVardoSubmitLog(this, HANDLER_OUTPUT,
                       "   Submission failed: " << parser.Message
                                                << std::endl);
    }
    // The status of the document decides; its message is not searched.
    return;
  }
  output = plsys::SystemTools::UpperCase(output);
  if (output.find("WARNING") != std::string::npos) {
    this->HasWarnings = true;
  }
  if (output.find("ERROR") != std::string::npos) {
    this->HasErrors = true;
  }
  if (this->HasWarnings || this->HasErrors) {
    plVardoSubmitLog(this, HANDLER_OUTPUT,
                     "   Server Response:\n"
                       << std::string(chunk.begin(), chunk.end()) << "\n");
  }
}
