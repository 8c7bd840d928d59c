#ifndef plVardoLaunch_h
#define plVardoLaunch_h

// The launcher mode, "vardo --launch": wraps one compiler or linker
// command.  Stand-in until the mode is built.
class plVardoLaunch
{
public:
  // The exit code; 1 here, after a message on standard error.
  static int Main(int argc, const char* const* argv);
};

#endif
