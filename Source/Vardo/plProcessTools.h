#ifndef plProcessTools_h
#define plProcessTools_h

#include <iosfwd>
#include <string>

typedef struct plsysProcess_s plsysProcess;

// Runs a version-control tool and hands its output, as it arrives, to
// parsers; the parser bases every driver builds on.
class plProcessTools
{
public:
  // Receives output in chunks of any size.
  class OutputParser
  {
  public:
    virtual ~OutputParser() = default;
    // False when the parser wants no further chunks.
    virtual bool ProcessChunk(const char* data, int length) = 0;
  };

  // Cuts the stream into lines ended by the separator or a NUL byte and
  // hands each complete line to ProcessLine; a last line without an end is
  // kept, never handed on.
  class LineParser : public OutputParser
  {
  public:
    LineParser(char sep = '\n', bool ignoreCR = true);
    // Echoes every complete line to the stream (null: none) after the
    // prefix (null: empty).
    void SetLog(std::ostream* log, const char* prefix);
    bool ProcessChunk(const char* data, int length) override;

  protected:
    // Called with the line in Line; false stops the feeding.
    virtual bool ProcessLine() = 0;

    char Separator; // read afresh for every byte
    bool IgnoreCR;
    std::ostream* LogStream; // not owned
    const char* Prefix;      // not owned
    char LineEnd; // the byte that ended the last line: Separator or NUL
    std::string Line;
  };

  // Only echoes the lines into a log stream.
  class OutputLogger : public LineParser
  {
  public:
    OutputLogger(std::ostream& log, const char* prefix = nullptr);

  protected:
    bool ProcessLine() override { return true; }
  };

  // Starts the prepared process, feeds standard output to out and
  // standard error to err (either may be null) while they want more, then
  // waits for the children to end.  Reports nothing itself.
  static void RunProcess(plsysProcess* cp, OutputParser* out,
                         OutputParser* err);
};

#endif
