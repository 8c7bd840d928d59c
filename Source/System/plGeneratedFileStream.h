#ifndef plGeneratedFileStream_h
#define plGeneratedFileStream_h

#include "ostra/FileStream.h"

#include <fstream>
#include <string>

// Name bookkeeping and commit logic of a generated file: the content is
// written to a new temporary file beside the destination whose name is
// this process's own (SystemTools::CreateTemporaryFile) and moved into
// place on commit.
class plGeneratedFileStreamBase
{
public:
  plGeneratedFileStreamBase();
  // Commits once more; finds nothing to do after an explicit Close.  While
  // an exception unwinds past the stream, the content is not whole: the
  // destination stays and the temporary goes.
  ~plGeneratedFileStreamBase();

  // Replaces the destination; a null name gives an empty destination,
  // which makes the commit replace nothing.
  void SetName(const char* name);

  // True when the temporary file could not be opened, a write or the close
  // failed, or the destination could not be replaced: the destination does
  // not hold what was written.  All but the first are always reported.
  bool WriteFailed() const { return this->Failed; }

protected:
  // Sets the names, creates the destination's directory and the temporary
  // file: its descriptor, or -1 with errno (a stream that does not open).
  int Open(const char* name);
  // Replaces the destination from the temporary file when due and removes
  // the temporary, once per Open. True when a replacement was attempted.  A
  // stream that failed after opening, a failed rename or compression is
  // reported through plSystemTools::Error and makes WriteFailed true.
  bool Close();

  // Compresses the file in into the descriptor out, which it closes;
  // false when in cannot be opened or a write fails.
  static bool CompressFile(const char* in, int out);
  // A plain rename; reports nothing.
  static bool RenameFile(const char* from, const char* to);

  std::string DestinationName;
  std::string TemporaryName;
  bool CopyIfDifferent = false;
  // Whether the stream was neither failed nor bad when it was closed.
  bool StreamGood = false;
  bool Compression = false;
  // When compressing, the destination gets a ".gz" suffix.
  bool CompressionExtraExtension = true;
  // See WriteFailed; cleared by Open.
  bool Failed = false;
  // Set by Open, cleared by the first commit.
  bool CommitDue = false;
  // Whether Open created TemporaryName and no commit has ended it.
  bool Created = false;
  // The exceptions in flight when Open ran; more at destruction means the
  // stream is being unwound.
  int ExceptionsAtOpen = 0;
  // The system error of a failed close, 0 when none was seen.
  int WriteErrno = 0;

  // Drops the destination when an exception unwinds past the stream.
  void DiscardWhenUnwinding();

private:
  // renamed tells whether the temporary file took the final name.
  bool ReplaceDestination(std::string const& finalName, bool& renamed);
  bool CompressInto(std::string const& finalName);
  void ReportWriteFailure(std::string const& finalName);
  static void ReportRenameFailure(std::string const& from,
                                  std::string const& to);
};

// Output file stream whose destination is replaced only on Close (or
// destruction), optionally only when the content changed.
class plGeneratedFileStream
  : public plGeneratedFileStreamBase
  , public plsys::ofstream
{
public:
  plGeneratedFileStream();
  // Opens the temporary file; unless quiet, a failure is reported through
  // plSystemTools::Error.  Callers test the stream state, or WriteFailed
  // after Close; a failed commit is always reported.
  explicit plGeneratedFileStream(const char* name, bool quiet = false);
  // Commits what was written unless Close already did (or an exception
  // unwinds, as for the base).
  ~plGeneratedFileStream();

  // (Re)starts the stream on a new destination, as the constructor does.
  plGeneratedFileStream& Open(const char* name, bool quiet = false,
                              bool binary = false);
  // Closes the file and commits; true when a replacement was attempted.
  // WriteFailed tells whether it succeeded.
  bool Close();
  // Closes the file and removes it; the destination stays as it was.
  void Discard();

  void SetCopyIfDifferent(bool copyIfDifferent);
  void SetCompression(bool compression);
  void SetCompressionExtraExtension(bool extraExtension);
};

#endif
