#ifndef plBootstrapCommands_h
#define plBootstrapCommands_h

#include <vector>

class plCommand;

// Appends one new prototype of each of the 70 bootstrap commands, in list
// order, after what the list holds.  The list's owner owns them.
void GetBootstrapCommands(std::vector<plCommand*>& commands);

#endif
