#ifndef plProjectFileText_h
#define plProjectFileText_h

#include <set>
#include <string>

class plTarget;
class plimo;

// The escaping of the texts an IDE generator writes into its XML files.
// A name XML cannot hold (a control byte, a byte that is not UTF-8) is
// never written: it is reported, once per name, as a fatal error, and the
// file being written is refused.
class plProjectFileText
{
public:
  // files names the files in messages: "A CodeBlocks project file".
  plProjectFileText(plimo* instance, const char* files);

  // Starts a file: no name is refused in it yet.
  void StartFile() { this->Refused = false; }
  // Whether a name of the file begun last was refused; such a file must
  // not replace the one on disk.
  bool FileRefused() const { return this->Refused; }

  // The name escaped; empty after reporting "<what> \"<name>\" holds ...",
  // when XML cannot hold it.  what is "The list file", "The directory", ...
  std::string Name(const char* what, std::string const& name);
  // The same for a name that belongs to the target, reported as "Target
  // \"<target>\" has the <what> \"<name>\", whose name holds ..." with the
  // target's backtrace.  what is "file", "output file", ...
  std::string Name(plTarget const& target, const char* what,
                   std::string const& name);
  // Whether XML can hold the name.
  static bool CanHold(std::string const& name);
  // A text that names nothing (a macro value, a label): a byte XML cannot
  // hold becomes U+FFFD.
  static std::string Text(std::string const& text);

private:
  // Why XML cannot hold the name; empty when it can.  Marks the file
  // refused either way.
  std::string Problem(std::string const& name);
  // Whether the name was not reported before.
  bool FirstReport(std::string const& name);

  plimo* Instance;
  const char* Files;
  bool Refused = false;
  std::set<std::string> Reported; // the names reported
};

#endif
