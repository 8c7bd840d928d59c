#ifndef plVariableWatch_h
#define plVariableWatch_h

#include <map>
#include <string>
#include <vector>

class plMakefile;

// The registry of callbacks that learn when a script variable is read,
// tested, set or removed.  The driver owns one.
class plVariableWatch
{
public:
  typedef void (*WatchMethod)(const std::string& variable, int access_type,
                              void* client_data, const char* newValue,
                              const plMakefile* mf);

  // ORDER ACCESS: keep in step with the names of GetAccessAsString.
  enum AccessType
  {
    READ_ACCESS,                 // read of a variable that has a value
    UNKNOWN_READ_ACCESS,         // read of a variable without a value
    UNKNOWN_DEFINED_ACCESS,      // definedness test without a value
    ALLOWED_UNKNOWN_READ_ACCESS, // read without a value, allowed by script
    MODIFIED_ACCESS,
    REMOVED_ACCESS,
    NO_ACCESS
  };

  plVariableWatch();
  ~plVariableWatch();

  // Registers the callback once per variable: a second registration only
  // replaces the client data, which the registry never frees.
  void AddWatch(const std::string& variable, WatchMethod method,
                void* client_data = nullptr);
  // Removes the first registration of the callback; nothing when there is
  // none.  The client data is not compared.
  void RemoveWatch(const std::string& variable, WatchMethod method);
  void RemoveWatch(const std::string& variable, WatchMethod method,
                   void* client_data);

  // Calls the variable's watchers in registration order, as registered when
  // the access began, each with the value as it was then; nothing for an
  // unwatched name.  True when a watcher ran: it may have changed the
  // variable.
  bool VariableAccessed(const std::string& variable, int access_type,
                        const char* newValue, const plMakefile* mf) const;

  // "NO_ACCESS" for any kind outside 0 to 5.
  static const char* GetAccessAsString(int access_type);

private:
  struct Pair
  {
    WatchMethod Method;
    void* ClientData;
  };
  typedef std::vector<Pair> VectorOfPairs;
  // Exact, case-sensitive names; each list in registration order.
  std::map<std::string, VectorOfPairs> WatchMap;
};

#endif
