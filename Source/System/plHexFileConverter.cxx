/*
 * Recognises a hex file by its first line and then decodes it line by line into raw bytes.
 * TryConvert asks DetermineFileType for the format, reopens the input from its start and passes
 * each line to the converter of that format. Both converters check the line's shape, work out
 * where its data digits begin and end, and leave decoding and writing to OutputBin.
 */
#include "System/plHexFileConverter.h"

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>

namespace {

// Line shapes: lengths exclude the line end.
const unsigned int IntelHexMinLength = 11;
const unsigned int IntelHexMaxLength = 523;
const unsigned int SrecMinLength = 10;
const unsigned int SrecMaxLength = 526;
const int LineBufferSize = 1024;

bool pl_IsHexChar(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
    (c >= 'A' && c <= 'F');
}

// The length without up to two trailing line-end characters.
unsigned int ChompStrlen(const char* line)
{
  if (!line) {
    return 0;
  }
  unsigned int length = static_cast<unsigned int>(strlen(line));
  // Two rounds cover a CR LF pair; a line without a line end keeps its full length.
  for (int i = 0; i < 2 && length > 0; ++i) {
    if (line[length - 1] == '\n' || line[length - 1] == '\r') {
      --length;
    }
  }
  return length;
}

// Decodes the hex pairs in [start, end) and writes them as one block.
bool OutputBin(FILE* file,
               const char* buf,
               unsigned int startIndex,
               unsigned int stopIndex)
{
  // The array has 526 / 2 = 263 bytes. The longest data ranges are 523 - 2 - 9 = 512 digits for
  // Intel HEX and 526 - 2 - 8 = 516 for S-records, so at most 258 bytes are stored.
  unsigned char outBuf[(IntelHexMaxLength > SrecMaxLength ? IntelHexMaxLength
                                                          : SrecMaxLength) /
                       2];
  unsigned int outBufCount = 0;
  for (unsigned int i = startIndex; i < stopIndex; i += 2) {
    char hexNumber[3] = { buf[i], buf[i + 1], '\0' };
    unsigned int value;
    if (sscanf(hexNumber, "%x", &value) != 1) {
      return false;
    }
    outBuf[outBufCount++] = static_cast<unsigned char>(value & 0xff);
  }
  return fwrite(outBuf, 1, outBufCount, file) == outBufCount;
}

// Data records (00) and the end record (01) write their data; the address
// records 02 to 05 are accepted and write nothing.
bool ConvertIntelHexLine(const char* buf, FILE* outFile)
{
  unsigned int slen = ChompStrlen(buf);
  // The colon stands alone and everything after it comes in digit pairs, so a valid length is odd.
  if (slen < IntelHexMinLength || slen > IntelHexMaxLength || slen % 2 != 1) {
    return false;
  }
  if (buf[0] != ':' || buf[7] != '0') {
    return false;
  }
  switch (buf[8]) {
    case '0':
    case '1':
      // The data follows the colon, two count, four address and two type digits, and stops before
      // the two checksum digits. In ":0100000041BE", 13 characters long, the range is 9 to 11 and
      // the byte written is 0x41.
      return OutputBin(outFile, buf, 9, slen - 2);
    case '2':
    case '3':
    case '4':
    case '5':
      return true;
    default:
      return false;
  }
}

// S1, S2 and S3 write their data after 4, 6 or 8 address digits; S5, S7,
// S8 and S9 are accepted; S0 headers and the rest fail.
bool ConvertMotorolaSrecLine(const char* buf, FILE* outFile)
{
  unsigned int slen = ChompStrlen(buf);
  if (slen < SrecMinLength || slen > SrecMaxLength || slen % 2 != 0) {
    return false;
  }
  if (buf[0] != 'S') {
    return false;
  }
  unsigned int dataStart;
  switch (buf[1]) {
    case '1':
      dataStart = 8;
      break;
    case '2':
      dataStart = 10;
      break;
    case '3':
      dataStart = 12;
      break;
    case '5':
    case '7':
    case '8':
    case '9':
      return true;
    default:
      return false;
  }
  // For a short S2 or S3 line dataStart can lie beyond slen - 2; the loop in OutputBin then does
  // not run and the line succeeds with nothing written.
  return OutputBin(outFile, buf, dataStart, slen - 2);
}

} // namespace

plHexFileConverter::FileType plHexFileConverter::DetermineFileType(
  const char* inFileName)
{
  char buf[LineBufferSize];
  FILE* inFile = plsys::SystemTools::OpenStreamForReading(
    inFileName, plsys::SystemTools::ReadRegularOrDevice);
  if (!inFile) {
    return FileTypeUnknown;
  }
  // An empty file gives no line; the empty string then falls through to FileTypeUnknown.
  if (!fgets(buf, LineBufferSize, inFile)) {
    buf[0] = '\0';
  }
  fclose(inFile);

  FileType type;
  unsigned int minLength;
  unsigned int maxLength;
  if (buf[0] == ':') {
    type = IntelHex;
    minLength = IntelHexMinLength;
    maxLength = IntelHexMaxLength;
  } else if (buf[0] == 'S') {
    type = MotorolaSrec;
    minLength = SrecMinLength;
    maxLength = SrecMaxLength;
  } else {
    return FileTypeUnknown;
  }
  unsigned int slen = ChompStrlen(buf);
  if (slen < minLength || slen > maxLength) {
    return FileTypeUnknown;
  }
  // Index 0 is the format's marker, which need not be a hex digit.
  for (unsigned int i = 1; i < slen; ++i) {
    if (!pl_IsHexChar(buf[i])) {
      return FileTypeUnknown;
    }
  }
  return type;
}

bool plHexFileConverter::TryConvert(const char* inFileName,
                                    const char* outFileName)
{
  FileType type = DetermineFileType(inFileName);
  if (type == FileTypeUnknown) {
    return false;
  }
  FILE* inFile = plsys::SystemTools::OpenStreamForReading(
    inFileName, plsys::SystemTools::ReadRegularOrDevice);
  FILE* outFile = fopen(outFileName, "wbe");
  if (!inFile || !outFile) {
    if (inFile) {
      fclose(inFile);
    }
    if (outFile) {
      fclose(outFile);
    }
    return false;
  }
  bool success = false;
  char buf[LineBufferSize];
  while (fgets(buf, LineBufferSize, inFile)) {
    success = type == IntelHex ? ConvertIntelHexLine(buf, outFile)
                               : ConvertMotorolaSrecLine(buf, outFile);
    // The first bad line ends the run, and a blank line counts as bad because it is below the
    // minimum length.
    if (!success) {
      break;
    }
  }
  fclose(inFile);
  fclose(outFile);
  return success;
}
