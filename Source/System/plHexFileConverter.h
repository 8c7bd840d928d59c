#ifndef plHexFileConverter_h
#define plHexFileConverter_h

// Turns an Intel HEX or Motorola S-record file into the raw bytes its data
// records hold, back to back in line order; addresses and checksums are
// not looked at.
class plHexFileConverter
{
public:
  enum FileType
  {
    FileTypeUnknown,
    IntelHex,
    MotorolaSrec
  };

  // From the first line only; FileTypeUnknown when the file cannot be read.
  static FileType DetermineFileType(const char* inFileName);

  // False when the input is in neither format or a line does not convert;
  // the output then keeps the bytes of the lines before that line.
  static bool TryConvert(const char* inFileName, const char* outFileName);
};

#endif
