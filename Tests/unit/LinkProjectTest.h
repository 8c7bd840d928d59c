#ifndef LinkProjectTest_h
#define LinkProjectTest_h

// The project fixture for the link and dependency analysis.  Trees declare
// their targets with add_library, add_executable, add_custom_target,
// target_link_libraries, add_dependencies, set_target_properties and
// set_property(GLOBAL); while one of them is still a placeholder in the
// command table, a double stands in for it, enough for the analysis:
//
//   add_library(NAME [STATIC|SHARED|MODULE|UNKNOWN] [IMPORTED] [sources])
//   add_executable(NAME [IMPORTED] [sources])
//   add_custom_target(NAME)
//   target_link_libraries(NAME [debug|optimized|general] ITEM ...)
//   add_dependencies(NAME TARGET ...)
//   set_target_properties(NAME ... PROPERTIES KEY VALUE ...)
//   set_property(GLOBAL PROPERTY KEY VALUE)
//
// GccPlatform() is a list-file fragment with the platform values of GCC
// on Linux for the language C (and CXX), without any compiler.  Scratch
// files and shared libraries built by the compiler go below the test's
// temporary directory; Short() writes that directory as <T> and the build
// tree as <B>.

#include "ProjectTest.h"

#include "Language/plCommand.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

class LinkProjectTest : public ProjectTest
{
protected:
  void SetUp() override
  {
    ProjectTest::SetUp();
    this->StandIn("add_library", &LinkProjectTest::AddLibrary);
    this->StandIn("add_executable", &LinkProjectTest::AddExecutable);
    this->StandIn("add_custom_target", &LinkProjectTest::AddCustomTarget);
    this->StandIn("target_link_libraries", &LinkProjectTest::LinkLibraries);
    this->StandIn("add_dependencies", &LinkProjectTest::AddDependencies);
    this->StandIn("set_target_properties",
                  &LinkProjectTest::SetTargetProperties);
    this->StandIn("set_property", &LinkProjectTest::SetGlobalProperty);
  }

  static std::string GccPlatform()
  {
    return "set(PLIMO_STATIC_LIBRARY_PREFIX lib)\n"
           "set(PLIMO_STATIC_LIBRARY_SUFFIX .a)\n"
           "set(PLIMO_SHARED_LIBRARY_PREFIX lib)\n"
           "set(PLIMO_SHARED_LIBRARY_SUFFIX .so)\n"
           "set(PLIMO_SHARED_MODULE_PREFIX lib)\n"
           "set(PLIMO_SHARED_MODULE_SUFFIX .so)\n"
           "set(PLIMO_LINK_LIBRARY_FLAG -l)\n"
           "set(PLIMO_LIBRARY_PATH_FLAG -L)\n"
           "set(PLIMO_EXECUTABLE_FORMAT ELF)\n"
           "set(PLIMO_PLATFORM_USES_PATH_WHEN_NO_SONAME 1)\n"
           "set(PLIMO_PLATFORM_IMPLICIT_LINK_DIRECTORIES"
           " /lib /usr/lib /lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu)\n"
           "foreach(k EXE SHARED_LIBRARY SHARED_MODULE)\n"
           "  foreach(l C CXX)\n"
           "    set(PLIMO_${k}_LINK_STATIC_${l}_FLAGS -Wl,-Bstatic)\n"
           "    set(PLIMO_${k}_LINK_DYNAMIC_${l}_FLAGS -Wl,-Bdynamic)\n"
           "  endforeach()\n"
           "endforeach()\n"
           "foreach(k EXECUTABLE SHARED_LIBRARY)\n"
           "  foreach(l C CXX)\n"
           "    set(PLIMO_${k}_RUNTIME_${l}_FLAG -Wl,-rpath,)\n"
           "    set(PLIMO_${k}_RUNTIME_${l}_FLAG_SEP :)\n"
           "    set(PLIMO_${k}_RPATH_LINK_${l}_FLAG -Wl,-rpath-link,)\n"
           "  endforeach()\n"
           "endforeach()\n"
           "set(PLIMO_SKIP_RPATH OFF CACHE BOOL \"\")\n";
  }

  // A file below the temporary directory, with its directories; returns
  // its full path.
  std::string ScratchFile(std::string const& name,
                          std::string const& text = "")
  {
    std::string path = this->Dir + "/" + name;
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    std::ofstream(path.c_str()) << text;
    return path;
  }

  // A shared library built by the compiler below the temporary directory,
  // with that soname unless it is empty; returns its full path.
  std::string SharedLibrary(std::string const& name,
                            std::string const& soname)
  {
    std::string c = this->ScratchFile("src/" + name + ".c",
                                      "int f(void) { return 0; }\n");
    std::string path = this->ScratchFile(name);
    std::string cmd = "gcc -shared -fPIC";
    if (!soname.empty()) {
      cmd += " -Wl,-soname," + soname;
    }
    cmd += " -o '" + path + "' '" + c + "' 2>&1";
    EXPECT_EQ(0, system(cmd.c_str())) << cmd;
    return path;
  }

  std::string Short(std::string s) const
  {
    for (auto const& r : { std::make_pair(this->Binary, "<B>"),
                           std::make_pair(this->Dir, "<T>") }) {
      std::string::size_type p;
      while ((p = s.find(r.first)) != std::string::npos) {
        s.replace(p, r.first.size(), r.second);
      }
    }
    return s;
  }

private:
  typedef bool (*Body)(TestCommand&, std::vector<std::string> const&);

  void StandIn(const char* name, Body body)
  {
    plCommand* c = this->Plimo->GetCommand(name);
    if (c && !c->IsA("plPendingCommand")) {
      return;
    }
    this->AddCommand(name, [body](TestCommand& tc, auto const& args,
                                  auto&) { return body(tc, args); });
  }

  static plTarget::TargetType LibraryType(std::string const& word)
  {
    if (word == "SHARED") {
      return plTarget::SHARED_LIBRARY;
    }
    if (word == "MODULE") {
      return plTarget::MODULE_LIBRARY;
    }
    if (word == "UNKNOWN") {
      return plTarget::UNKNOWN_LIBRARY;
    }
    return plTarget::STATIC_LIBRARY;
  }

  static bool AddLibrary(TestCommand& c, std::vector<std::string> const& a)
  {
    size_t next = 1;
    plTarget::TargetType type = plTarget::STATIC_LIBRARY;
    if (a.size() > 1 &&
        (a[1] == "STATIC" || a[1] == "SHARED" || a[1] == "MODULE" ||
         a[1] == "UNKNOWN")) {
      type = LibraryType(a[1]);
      next = 2;
    }
    plMakefile* mf = c.GetMakefile();
    if (a.size() > next && a[next] == "IMPORTED") {
      mf->AddImportedTarget(a[0].c_str(), type);
    } else {
      std::vector<std::string> srcs(a.begin() + next, a.end());
      mf->AddLibrary(a[0].c_str(), type, srcs);
    }
    return true;
  }

  static bool AddExecutable(TestCommand& c,
                            std::vector<std::string> const& a)
  {
    plMakefile* mf = c.GetMakefile();
    if (a.size() > 1 && a[1] == "IMPORTED") {
      mf->AddImportedTarget(a[0].c_str(), plTarget::EXECUTABLE);
    } else {
      std::vector<std::string> srcs(a.begin() + 1, a.end());
      mf->AddExecutable(a[0].c_str(), srcs);
    }
    return true;
  }

  static bool AddCustomTarget(TestCommand& c,
                              std::vector<std::string> const& a)
  {
    c.GetMakefile()->AddNewTarget(plTarget::UTILITY, a[0].c_str());
    return true;
  }

  static bool LinkLibraries(TestCommand& c,
                            std::vector<std::string> const& a)
  {
    plTarget::LinkLibraryType llt = plTarget::GENERAL;
    for (size_t i = 1; i < a.size(); ++i) {
      if (a[i] == "debug") {
        llt = plTarget::DEBUG;
      } else if (a[i] == "optimized") {
        llt = plTarget::OPTIMIZED;
      } else if (a[i] == "general") {
        llt = plTarget::GENERAL;
      } else {
        c.GetMakefile()->AddLinkLibraryForTarget(a[0].c_str(), a[i].c_str(),
                                                 llt);
        llt = plTarget::GENERAL;
      }
    }
    return true;
  }

  static bool AddDependencies(TestCommand& c,
                              std::vector<std::string> const& a)
  {
    plTarget* t = c.GetMakefile()->FindTargetToUse(a[0].c_str());
    for (size_t i = 1; t && i < a.size(); ++i) {
      t->AddUtility(a[i].c_str());
    }
    return t != nullptr;
  }

  static bool SetTargetProperties(TestCommand& c,
                                  std::vector<std::string> const& a)
  {
    size_t p = 0;
    while (p < a.size() && a[p] != "PROPERTIES") {
      ++p;
    }
    for (size_t t = 0; t < p; ++t) {
      plTarget* target = c.GetMakefile()->FindTargetToUse(a[t].c_str());
      for (size_t k = p + 1; target && k + 1 < a.size(); k += 2) {
        target->SetProperty(a[k].c_str(), a[k + 1].c_str());
      }
    }
    return true;
  }

  static bool SetGlobalProperty(TestCommand& c,
                                std::vector<std::string> const& a)
  {
    if (a.size() >= 4 && a[0] == "GLOBAL" && a[1] == "PROPERTY") {
      c.GetMakefile()->GetPlimoInstance()->SetProperty(a[2].c_str(),
                                                       a[3].c_str());
    }
    return true;
  }
};

#endif
