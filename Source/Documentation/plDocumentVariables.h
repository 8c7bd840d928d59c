#ifndef plDocumentVariables_h
#define plDocumentVariables_h

class plimo;

// The variables the programs set or read themselves, made known to the
// driver as definitions of the variable scope.
class plDocumentVariables
{
public:
  // Defines every built-in variable, documented or not; a name the driver
  // already knows keeps its first definition.
  static void DefineVariables(plimo* cm);
};

#endif
