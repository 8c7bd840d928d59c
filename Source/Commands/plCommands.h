#ifndef plCommands_h
#define plCommands_h

#include <vector>

class plCommand;

// Appends one new prototype of each of the 25 predefined commands, in list
// order, after what the list holds.  The list's owner owns them.
void GetPredefinedCommands(std::vector<plCommand*>& commands);

#endif
