#ifndef InstallProjectTest_h
#define InstallProjectTest_h

// The project fixture for install rules and import files: a tree with the
// GCC platform values configured and generated with the plain generator,
// whose install scripts are read back or run by the built plimo.
//
//   Tree("add_library(foo SHARED foo.c)\ninstall(...)\n");
//   std::string s = Script();           <B>/plimo_install.plimo, shortened
//   Install("", {"COMPONENT=dev"});     runs it with the prefix <T>/inst

#include "LinkProjectTest.h"

#include <sstream>

class InstallProjectTest : public LinkProjectTest
{
protected:
  typedef std::vector<std::string> Strings;

  // The platform values, then the lines; foo.c, bar.c and main.c are
  // written empty unless they exist.  Configures and generates.
  void Tree(std::string const& lists)
  {
    this->Write("PlimoLists.txt",
                "project(P NONE)\n" + GccPlatform() +
                  "set(PLIMO_SHARED_LIBRARY_SONAME_C_FLAG -Wl,-soname,)\n"
                  "set(PLIMO_COMMAND /p/plimo)\n"
                  // No strip program unless the lines give one.
                  "set(PLIMO_STRIP \"\")\n" +
                  lists);
    for (const char* src : { "foo.c", "bar.c", "main.c" }) {
      if (!plsys::SystemTools::FileExists((this->Source + "/" + src).c_str())) {
        this->Write(src, "");
      }
    }
    ASSERT_EQ(this->Configure(), 0) << this->Errors();
    ASSERT_EQ(this->Generate(), 0) << this->Errors();
  }

  std::string Read(std::string const& path) const
  {
    std::ifstream in(path.c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The install script of a build directory, paths shortened.
  std::string Script(std::string const& rel = "") const
  {
    std::string dir = this->Binary + (rel.empty() ? "" : "/" + rel);
    return this->Short(this->Read(dir + "/plimo_install.plimo"));
  }

  // The rules of a script: what follows its preamble, up to the
  // subdirectories or the manifest.
  std::string Rules(std::string const& rel = "") const
  {
    std::string script = this->Script(rel);
    std::string const end = "ENDIF(NOT PLIMO_INSTALL_COMPONENT)\n\n";
    std::string::size_type p = script.find(end);
    script = p == std::string::npos ? script : script.substr(p + end.size());
    for (const char* tail : { "IF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n",
                              "IF(PLIMO_INSTALL_COMPONENT)\n" }) {
      p = script.find(tail);
      if (p != std::string::npos) {
        script = script.substr(0, p);
      }
    }
    return script;
  }

  // Runs an install script with plimo -P and the prefix <T>/inst; the
  // exit status, with the output in *out.
  int Install(std::string const& rel, Strings const& defines,
              std::string* out = nullptr, std::string const& destdir = "")
  {
    std::string cmd = "cd '" + this->Binary + "/" + rel + "' && ";
    if (!destdir.empty()) {
      cmd += "DESTDIR='" + destdir + "' ";
    }
    cmd += "'" PLIMO_TEST_BIN_DIR "/plimo' '-DPLIMO_INSTALL_PREFIX=" +
      this->Dir + "/inst'";
    for (std::string const& d : defines) {
      cmd += " '-D" + d + "'";
    }
    cmd += " -P plimo_install.plimo 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
      output.append(buf, n);
    }
    int rc = pclose(p);
    if (out) {
      *out = this->Short(output);
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  // The component test of a rule.
  static std::string Component(std::string const& name)
  {
    return "NOT PLIMO_INSTALL_COMPONENT OR \"${PLIMO_INSTALL_COMPONENT}\" "
           "STREQUAL \"" +
      name + "\"";
  }
};

#endif
