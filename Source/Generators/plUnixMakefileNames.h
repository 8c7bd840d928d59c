#ifndef plUnixMakefileNames_h
#define plUnixMakefileNames_h

#include <string>

class plTarget;

// The fixed names of the rules and files that the Unix Makefile generator
// and its Makefiles write into each build directory.  The writers take the
// names from here, and a project target whose rule or stamp file would be
// one of them is refused.
class plUnixMakefileNames
{
public:
  // ORDER WRITTEN NAMES: each name below is a row of the table in the .cxx.

  // The rules of every directory Makefile and of Makefile2.  "help" is not
  // one: a project target of that name keeps its own rule.
  static const char* const AllRule;
  static const char* const CleanRule;
  static const char* const PreinstallRule;
  static const char* const DependRule;
  static const char* const DefaultRule;
  static const char* const ForceRule;
  static const char* const CheckBuildSystemRule;

  // Files of every build directory, relative to it.
  static const char* const Makefile;
  static const char* const ObjectRules;
  static const char* const ProgressMarks;
  static const char* const DirectoryInformation;

  // Files of the top build directory, relative to it.
  static const char* const Makefile2;
  static const char* const CheckFile;
  static const char* const CheckCacheStamp;
  static const char* const TargetDirectories;
  static const char* const ProgressFolder;

  // The folder of each target's rule files is "PlimoFiles/<name>.dir".
  static std::string TargetFolder(std::string const& targetName);

  // What a project target would collide with: the rule or file of its
  // directory's build files that has its name (its own rule, or for a
  // utility target the stamp "PlimoFiles/<name>" that stands for it), or
  // the folder of another target of its directory, or a file or folder
  // that configure writes into PlimoFiles/ (the trial logs, the system and
  // compiler files of the enabled languages, ...).  Kind is "rule", "file"
  // or "folder" then, and the result the name as written; empty when the
  // name is free.
  static std::string FindTaken(plTarget const& target, bool topDirectory,
                               const char*& kind);
};

#endif
