#ifndef plLocalGenerator_h
#define plLocalGenerator_h

#include <memory>
#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;

// The generator of one directory: owns its directory state and knows its
// parent and children in the directory tree.
class plLocalGenerator
{
public:
  // How Convert roots a path.
  enum RelativeRoot
  {
    RootNone,
    RootFull,
    RootSourceTop,
    RootCurrentSource,
    RootBinaryTop,
    RootCurrentBinary
  };
  // The form Convert writes a path in.
  enum OutputFormat
  {
    FormatUnchanged,
    FormatMakefile,
    FormatShell,
    FormatResponse
  };

  plLocalGenerator();
  virtual ~plLocalGenerator();

  // Records the global generator and creates the bound directory state.
  virtual void SetGlobalGenerator(plGlobalGenerator* gg);
  plGlobalGenerator* GetGlobalGenerator() const
  {
    return this->GlobalGenerator;
  }
  plMakefile* GetMakefile() const { return this->Makefile.get(); }

  // Reads the directory's list file, then configures the children that are
  // not configured yet.
  virtual void Configure();
  bool GetConfigured() const { return this->Configured; }

  plLocalGenerator* GetParent() const { return this->Parent; }
  void SetParent(plLocalGenerator* lg) { this->Parent = lg; }
  // No duplicate check.
  void AddChild(plLocalGenerator* g) { this->Children.push_back(g); }
  const std::vector<plLocalGenerator*>& GetChildren() const
  {
    return this->Children;
  }

  // The path as seen from the root in the output form; a path outside the
  // root's tree is returned as given.
  std::string Convert(const char* source, RelativeRoot relative,
                      OutputFormat output = FormatUnchanged,
                      bool optional = false);

  // Whether compatibility with that version or an older one was requested.
  bool NeedBackwardsCompatibility(unsigned int major, unsigned int minor,
                                  unsigned int patch = 0xFFu);

  bool GetUseRelativePaths() const { return this->UseRelativePaths; }

  // The word as one argument of the shell that runs the build files'
  // commands; a shell operator is returned unchanged.
  std::string EscapeForShell(const char* str, bool makeVars = false,
                             bool forEcho = false);
  // The word with a backslash before every blank.
  static std::string EscapeForShellOldStyle(const char* str);

private:
  std::string GetRootPath(RelativeRoot relative) const;

  std::unique_ptr<plMakefile> Makefile;
  plGlobalGenerator* GlobalGenerator; // not owned
  plLocalGenerator* Parent;           // not owned; null for the top
  std::vector<plLocalGenerator*> Children; // owned by the global generator
  bool Configured;
  bool UseRelativePaths;
  unsigned int BackwardsCompatibility; // encoded; 0 until computed
  bool BackwardsCompatibilityFinal;
};

#endif
