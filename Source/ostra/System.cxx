/*
 * Quotes single arguments for a Unix or Windows shell and splits a command string into arguments.
 * Quoting takes two calls: the size functions count the bytes, the caller allocates, and the
 * argument functions write. Both passes walk the text with the same helper tests, so a change to
 * what is written must be matched in what is counted. Splitting is separate: it runs a small state
 * machine over the text and shares nothing with quoting.
 */
#include "System.h"

#include <stdlib.h>
#include <string.h>

// ---------------------------------------------------------------------------
// Shell quoting

static int ostraSystem_Shell__CharIsWhitespace(char c)
{
  return c == ' ' || c == '\t';
}

// Every character the shell reads as syntax, patterns included, and a
// carriage return, which make drops at the end of a command.
static int ostraSystem_Shell__CharNeedsQuotesOnUnix(char c)
{
  // strchr also finds the terminator of its list, so a zero byte has to be excluded first.
  return c != '\0' && strchr("'`;#&$()~<>|*?[]{}!^\\\n\r", c) != 0;
}

static int ostraSystem_Shell__CharNeedsQuotesOnWindows(char c)
{
  return c != '\0' && strchr("#&'<>^|", c) != 0;
}

static int ostraSystem_Shell__CharNeedsQuotes(char c, int isUnix, int flags)
{
  // Text for echo is printed as it is: nothing forces quotes.
  if (!isUnix && (flags & plsysSystem_Shell_Flag_EchoWindows)) {
    return 0;
  }
  if (ostraSystem_Shell__CharIsWhitespace(c)) {
    return 1;
  }
  return isUnix ? ostraSystem_Shell__CharNeedsQuotesOnUnix(c)
                : ostraSystem_Shell__CharNeedsQuotesOnWindows(c);
}

// Digits are not accepted, so "$(A1)" is treated as ordinary text and is quoted and escaped.
static int ostraSystem_Shell__CharIsMakeVariableName(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Returns c moved past every "$(NAME)" reference that starts there.
static const char* ostraSystem_Shell__SkipMakeVariables(const char* c)
{
  while (c[0] == '$' && c[1] == '(') {
    const char* skip = c + 2;
    while (ostraSystem_Shell__CharIsMakeVariableName(*skip)) {
      ++skip;
    }
    // An unfinished reference leaves c on its "$", so the caller handles it as plain characters.
    if (*skip != ')') {
      break;
    }
    c = skip + 1;
  }
  return c;
}

static int ostraSystem_Shell__ArgumentNeedsQuotes(const char* in, int isUnix,
                                                  int flags)
{
  // Without quotes an empty argument would vanish from the command line.
  if (in[0] == '\0') {
    return 1;
  }
  // The Windows shell treats some lone characters specially even for echo.
  if (!isUnix && in[1] == '\0' && strchr("#&?^|", in[0])) {
    return 1;
  }
  for (const char* c = in; *c; ++c) {
    if (flags & plsysSystem_Shell_Flag_AllowMakeVariables) {
      // The character after the references is judged in this same pass. In "$(A) b" the reference
      // is passed over and the blank then forces quotes.
      c = ostraSystem_Shell__SkipMakeVariables(c);
      if (*c == '\0') {
        break;
      }
    }
    if (ostraSystem_Shell__CharNeedsQuotes(*c, isUnix, flags)) {
      return 1;
    }
  }
  return 0;
}

// These four stay special inside double quotes. A double quote does not force quoting by itself,
// since the backslash is enough outside quotes too: a"b becomes a\"b.
static int ostraSystem_Shell__CharIsUnixEscaped(char c)
{
  return c == '\\' || c == '"' || c == '`' || c == '$';
}

static int ostraSystem_Shell__DoublesPercent(int flags)
{
  if (flags & plsysSystem_Shell_Flag_IDE) {
    return 1;
  }
  return (flags & plsysSystem_Shell_Flag_Make) &&
    (flags &
     (plsysSystem_Shell_Flag_MakePercent |
      plsysSystem_Shell_Flag_MakePercentAlt));
}

// A makefile cannot hold a line break inside a command; the shell takes
// one from the default IFS (blank, tab, line break) instead.
static const char ostraSystem_Shell__MakeLineBreak[] = "$${IFS#??}";

static int ostraSystem_Shell__IsMakeLineBreak(char c, int isUnix, int flags)
{
  // A line break also forces quotes on Unix, so the expansion stands inside double quotes and the
  // shell does not split words at it.
  return c == '\n' && isUnix && (flags & plsysSystem_Shell_Flag_Make);
}

// Extra bytes the make or IDE form adds to character c.
static int ostraSystem_Shell__CharExtraSize(char c, int flags)
{
  // Has to agree with ostraSystem_Shell__WriteChar for every flag combination, or the caller's
  // buffer is too small. For "$" the make flag wins over the IDE flag: "$$" adds 1 byte, while the
  // quoted IDE form adds 2.
  int make = flags & plsysSystem_Shell_Flag_Make;
  int ide = flags & plsysSystem_Shell_Flag_IDE;
  switch (c) {
    case '$':
      return make ? 1 : (ide ? 2 : 0);
    case '#':
      return (make && (flags & plsysSystem_Shell_Flag_MakeHash)) ? 1 : 0;
    case '%':
      return ostraSystem_Shell__DoublesPercent(flags) ? 1 : 0;
    case ';':
      return ide ? 2 : 0;
    default:
      return 0;
  }
}

// Writes character c in its make or IDE form; returns the new end.
static char* ostraSystem_Shell__WriteChar(char* out, char c, int flags)
{
  int make = flags & plsysSystem_Shell_Flag_Make;
  int ide = flags & plsysSystem_Shell_Flag_IDE;
  if (c == '$' && make) {
    *out++ = '$';
  } else if ((c == '$' || c == ';') && ide) {
    *out++ = '"';
    *out++ = c;
    *out++ = '"';
    // The character is already written between its quotes, so the common write below must be
    // skipped.
    return out;
  } else if (c == '#' && make && (flags & plsysSystem_Shell_Flag_MakeHash)) {
    *out++ = '$';
  } else if (c == '%' && ostraSystem_Shell__DoublesPercent(flags)) {
    *out++ = '%';
  }
  *out++ = c;
  return out;
}

static int ostraSystem_Shell__GetArgumentSize(const char* in, int isUnix,
                                              int flags)
{
  // Starts from the plain text plus terminator and adds only the extra bytes. For the Windows text
  // a\" that is 4, plus 2 at the quote for one backslash seen and one to escape it: 6 bytes for
  // a\\\" and its terminator.
  int size = (int)strlen(in) + 1;
  int windowsBackslashes = 0;
  for (const char* c = in; *c; ++c) {
    // The backslash count is not reset at a skipped reference, so the
    // size may exceed what is written.
    if (flags & plsysSystem_Shell_Flag_AllowMakeVariables) {
      c = ostraSystem_Shell__SkipMakeVariables(c);
      if (*c == '\0') {
        break;
      }
    }
    if (ostraSystem_Shell__IsMakeLineBreak(*c, isUnix, flags)) {
      // The array holds 10 characters and a terminator, 11 bytes; strlen already counted the line
      // break itself, so 9 are added.
      size += (int)sizeof(ostraSystem_Shell__MakeLineBreak) - 2;
      continue;
    }
    if (isUnix) {
      size += ostraSystem_Shell__CharIsUnixEscaped(*c);
    } else if (!(flags & plsysSystem_Shell_Flag_EchoWindows)) {
      if (*c == '\\') {
        ++windowsBackslashes;
      } else if (*c == '"') {
        size += windowsBackslashes + 1;
        windowsBackslashes = 0;
      } else {
        windowsBackslashes = 0;
      }
    }
    size += ostraSystem_Shell__CharExtraSize(*c, flags);
  }
  if (ostraSystem_Shell__ArgumentNeedsQuotes(in, isUnix, flags)) {
    size += 2 + windowsBackslashes;
  }
  return size;
}

static char* ostraSystem_Shell__WriteBackslashes(char* out, int count)
{
  while (count-- > 0) {
    *out++ = '\\';
  }
  return out;
}

static char* ostraSystem_Shell__Copy(char* out, const char* begin,
                                     const char* end)
{
  while (begin != end) {
    *out++ = *begin++;
  }
  return out;
}

static char* ostraSystem_Shell__GetArgument(const char* in, char* out,
                                            int isUnix, int flags)
{
  int windowsBackslashes = 0;
  // Decided from the whole argument before anything is written, because the opening quote comes
  // first.
  int needQuotes = ostraSystem_Shell__ArgumentNeedsQuotes(in, isUnix, flags);
  if (needQuotes) {
    *out++ = '"';
  }
  for (const char* c = in; *c; ++c) {
    if (flags & plsysSystem_Shell_Flag_AllowMakeVariables) {
      const char* skip = ostraSystem_Shell__SkipMakeVariables(c);
      if (skip != c) {
        // References are copied as they are, without doubling their "$"; the character that
        // follows goes through the usual steps below.
        out = ostraSystem_Shell__Copy(out, c, skip);
        c = skip;
        windowsBackslashes = 0;
      }
      if (*c == '\0') {
        break;
      }
    }
    if (ostraSystem_Shell__IsMakeLineBreak(*c, isUnix, flags)) {
      out = ostraSystem_Shell__Copy(
        out, ostraSystem_Shell__MakeLineBreak,
        ostraSystem_Shell__MakeLineBreak +
          sizeof(ostraSystem_Shell__MakeLineBreak) - 1);
      continue;
    }
    if (isUnix) {
      if (ostraSystem_Shell__CharIsUnixEscaped(*c)) {
        *out++ = '\\';
      }
    } else if (!(flags & plsysSystem_Shell_Flag_EchoWindows)) {
      // Backslashes only escape when a double quote follows them.
      if (*c == '\\') {
        ++windowsBackslashes;
      } else if (*c == '"') {
        // The backslashes before the quote are already in the output. Writing as many again
        // doubles them, and the one extra escapes the quote itself.
        out = ostraSystem_Shell__WriteBackslashes(out, windowsBackslashes + 1);
        windowsBackslashes = 0;
      } else {
        windowsBackslashes = 0;
      }
    }
    out = ostraSystem_Shell__WriteChar(out, *c, flags);
  }
  if (needQuotes) {
    // Trailing backslashes must not escape the closing quote.
    out = ostraSystem_Shell__WriteBackslashes(out, windowsBackslashes);
    *out++ = '"';
  }
  *out = '\0';
  return out;
}

char* plsysSystem_Shell_GetArgumentForUnix(const char* in, char* out,
                                           int flags)
{
  return ostraSystem_Shell__GetArgument(in, out, 1, flags);
}

char* plsysSystem_Shell_GetArgumentForWindows(const char* in, char* out,
                                              int flags)
{
  return ostraSystem_Shell__GetArgument(in, out, 0, flags);
}

int plsysSystem_Shell_GetArgumentSizeForUnix(const char* in, int flags)
{
  return ostraSystem_Shell__GetArgumentSize(in, 1, flags);
}

int plsysSystem_Shell_GetArgumentSizeForWindows(const char* in, int flags)
{
  return ostraSystem_Shell__GetArgumentSize(in, 0, flags);
}

// ---------------------------------------------------------------------------
// Command parsing

namespace {

// The argument being read; Length excludes the terminator, Size is the
// allocated capacity.
struct ostraSystemArgument
{
  char* Data;
  size_t Length;
  size_t Size;
};

// Arguments read so far; Size always leaves room for the final null.
struct ostraSystemArgumentList
{
  char** Data;
  size_t Count;
  size_t Size;
};

} // namespace

// Keeps at least one byte spare by doubling early. When realloc fails, the old block is still held
// by arg, so the caller can free it. Size must not start at 0, as doubling would not grow it.
static int ostraSystem__AppendByte(ostraSystemArgument* arg, char c)
{
  if (arg->Length + 1 >= arg->Size) {
    size_t newSize = arg->Size * 2;
    char* data = static_cast<char*>(realloc(arg->Data, newSize));
    if (!data) {
      return 0;
    }
    arg->Data = data;
    arg->Size = newSize;
  }
  arg->Data[arg->Length++] = c;
  return 1;
}

// Stores an exact-size copy and resets Length, so one scratch buffer serves all arguments. A list
// of 32 slots grows when it already holds 31, which keeps a slot for the final null.
static int ostraSystem__AppendArgument(ostraSystemArgumentList* list,
                                       ostraSystemArgument* arg)
{
  if (list->Count + 1 >= list->Size) {
    size_t newSize = list->Size * 2;
    char** data =
      static_cast<char**>(realloc(list->Data, newSize * sizeof(char*)));
    if (!data) {
      return 0;
    }
    list->Data = data;
    list->Size = newSize;
  }
  char* copy = static_cast<char*>(malloc(arg->Length + 1));
  if (!copy) {
    return 0;
  }
  memcpy(copy, arg->Data, arg->Length);
  copy[arg->Length] = '\0';
  // Count rises only once the copy exists, so freeing the list after a failure touches valid
  // strings only.
  list->Data[list->Count++] = copy;
  arg->Length = 0;
  return 1;
}

static int ostraSystem__CharIsSpace(char c)
{
  return c != '\0' && strchr(" \t\n\v\f\r", c) != 0;
}

static void ostraSystem__FreeArguments(ostraSystemArgumentList* list)
{
  // Data is null when the first allocation of the list failed.
  if (list->Data) {
    for (size_t i = 0; i < list->Count; ++i) {
      free(list->Data[i]);
    }
    free(list->Data);
  }
}

// An argument opens at its first character or quote and closes at a blank outside quotes;
// inArgument tells an empty argument from no argument. The text a "b c" '' gives three: a, then b
// c without its quotes, then an empty string.
static char** ostraSystem__ParseUnixCommand(const char* command)
{
  ostraSystemArgument arg = { static_cast<char*>(malloc(1024)), 0, 1024 };
  ostraSystemArgumentList list = {
    static_cast<char**>(malloc(32 * sizeof(char*))), 0, 32
  };
  int ok = arg.Data && list.Data;
  int inArgument = 0;
  int inEscape = 0;
  int inSingle = 0;
  int inDouble = 0;
  for (const char* c = command; ok && *c; ++c) {
    // Tested first, so an escaped quote, blank or backslash is taken as plain text.
    if (inEscape) {
      inArgument = 1;
      ok = ostraSystem__AppendByte(&arg, *c);
      inEscape = 0;
    } else if (*c == '\\') {
      inEscape = 1;
    } else if (*c == '\'' && !inDouble) {
      // Opening a quote opens an argument, so '' yields an empty one.
      inSingle = !inSingle;
      inArgument = 1;
    } else if (*c == '"' && !inSingle) {
      inDouble = !inDouble;
      inArgument = 1;
    } else if (!ostraSystem__CharIsSpace(*c) || inSingle || inDouble) {
      inArgument = 1;
      ok = ostraSystem__AppendByte(&arg, *c);
    } else if (inArgument) {
      ok = ostraSystem__AppendArgument(&list, &arg);
      inArgument = 0;
    }
  }
  // Text that does not end in a blank still has its last argument open here.
  if (ok && inArgument) {
    ok = ostraSystem__AppendArgument(&list, &arg);
  }
  // The list owns copies, so the scratch buffer is released on success and failure alike; free
  // accepts null.
  free(arg.Data);
  if (!ok) {
    ostraSystem__FreeArguments(&list);
    return 0;
  }
  list.Data[list.Count] = 0;
  return list.Data;
}

// A null command also gives null. An empty or blank command gives an array holding just the null
// pointer.
char** plsysSystem_Parse_CommandForUnix(const char* command, int flags)
{
  // No flags are defined yet.
  if (flags != 0 || !command) {
    return 0;
  }
  return ostraSystem__ParseUnixCommand(command);
}
