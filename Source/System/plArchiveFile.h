#ifndef plArchiveFile_h
#define plArchiveFile_h

#include <memory>
#include <ostream>
#include <string>

class plArchiveWrite;

// An archive file that takes its name only when it is whole.  Its bytes go
// to a temporary file beside the name; Commit ends the archive, closes the
// file and renames it to the name.  A failure on the way, or a file never
// committed, removes the temporary file, and the name keeps what it held.
// Prints nothing.
class plArchiveFile
{
public:
  // Opens the temporary file; when that fails the object is false, with
  // "Cannot open output file" and the reason in GetErrorText.
  explicit plArchiveFile(std::string const& name);
  // Removes the temporary file unless Commit put it in place.
  ~plArchiveFile();
  plArchiveFile(plArchiveFile const&) = delete;
  plArchiveFile& operator=(plArchiveFile const&) = delete;

  explicit operator bool() const { return this->ErrorText.empty(); }

  // What the archive writer, and a header before the archive, write to.
  std::ostream& GetStream() { return this->Stream; }

  // Closes the writer (the end of the archive) and the file and renames
  // it to the name, keeping the mode of a file it replaces.  False when
  // that or anything before failed: the temporary file is then removed
  // and GetErrorText tells "Cannot write output file" with the system's
  // reason when the file failed, else the writer's error.  Once only.
  bool Commit(plArchiveWrite& archive);

  std::string const& GetErrorText() const { return this->ErrorText; }

private:
  class Buffer;

  std::string FileError(int reason) const;

  std::string Name;
  std::string Temporary;
  // Writes to the temporary file; it keeps the reason of a failed write.
  std::unique_ptr<Buffer> File;
  std::ostream Stream;
  // Set once Commit or the destructor has dealt with the temporary file.
  bool Done = false;
  std::string ErrorText;
};

#endif
