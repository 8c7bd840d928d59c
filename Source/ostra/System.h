#ifndef plsys_System_h
#define plsys_System_h

// Shell quoting of single arguments and splitting of Unix command strings.

// Flags of the quoting calls; combine with bitwise or.
enum plsysSystem_Shell_Flag_e
{
  // The text goes into a makefile: "$" is doubled.
  plsysSystem_Shell_Flag_Make = (1 << 0),
  // The text goes into an IDE project file: "$" and ";" are put in double
  // quotes and "%" is doubled.  Used instead of the make flag.
  plsysSystem_Shell_Flag_IDE = (1 << 1),
  // Windows form only: the text is for the shell's echo.
  plsysSystem_Shell_Flag_EchoWindows = (1 << 2),
  // With the make flag: "#" is written as "$#".
  plsysSystem_Shell_Flag_MakeHash = (1 << 3),
  // With the make flag: "%" is doubled.
  plsysSystem_Shell_Flag_MakePercent = (1 << 4),
  // References "$(NAME)" are copied unchanged and never force quotes.
  plsysSystem_Shell_Flag_AllowMakeVariables = (1 << 5),
  // With the make flag: "%" is doubled (for another make tool).
  plsysSystem_Shell_Flag_MakePercentAlt = (1 << 6)
};

// Writes the quoted form of in, zero-terminated, into out, which must hold
// plsysSystem_Shell_GetArgumentSizeForUnix bytes; returns the terminator.
// With the make flag a line break becomes "$${IFS#??}", which the shell
// reads as one: a make command cannot hold a line break.
char* plsysSystem_Shell_GetArgumentForUnix(const char* in, char* out,
                                           int flags);

// As above for the Windows command shell.
char* plsysSystem_Shell_GetArgumentForWindows(const char* in, char* out,
                                              int flags);

// Bytes the matching call needs, terminator included; may overestimate,
// never underestimates.
int plsysSystem_Shell_GetArgumentSizeForUnix(const char* in, int flags);
int plsysSystem_Shell_GetArgumentSizeForWindows(const char* in, int flags);

// Splits command into arguments the way a Unix shell reads quotes and
// backslashes.  Returns a malloc'ed array of malloc'ed strings ending with
// a null pointer (free each string and the array), or null when flags is
// not 0 or memory runs out.
char** plsysSystem_Parse_CommandForUnix(const char* command, int flags);

#endif
