#ifndef plCustomCommandLines_h
#define plCustomCommandLines_h

#include <string>
#include <vector>

// One command line of a custom command: the program, then its arguments.
// Lines the build model stores are never empty.
class plCustomCommandLine : public std::vector<std::string>
{
};

// The command lines of a custom command, run in order.  Two lists are equal
// when every line has the same words in the same order.
class plCustomCommandLines : public std::vector<plCustomCommandLine>
{
};

#endif
