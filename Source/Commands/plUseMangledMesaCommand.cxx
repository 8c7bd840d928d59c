/*
 * Copies the headers of a Mesa directory to an output directory and redirects their GL includes to
 * the copies. InitialPass checks the input and lists the headers, then CopyAndFullPathMesaHeader
 * passes each one line by line through RewrittenInclude. Each copy is built in a temporary file
 * and replaces the real one only if the content differs.
 */
#include "Commands/plUseMangledMesaCommand.h"

#include "ostra/FileStream.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"
#include "System/plSystemTools.h"

#include <fstream>

namespace {

// The include line's target when it names a GL header: a GL directory
// form keeps what follows the directory, any other GL name stays whole.
// False for a line to copy unchanged.
bool RewrittenInclude(std::string const& line, std::string const& outdir,
                      plsys::RegularExpression& includeLine,
                      plsys::RegularExpression& glDirLine,
                      plsys::RegularExpression& glLine, std::string& out)
{
  if (!includeLine.find(line.c_str())) {
    return false;
  }
  std::string includeFile = includeLine.match_text(1);
  // The directory form is tried first because the looser pattern below would match it too and keep
  // the directory. With outdir /o, GL/gl.h becomes /o/gl.h, while glut.h falls through and becomes
  // /o/glut.h.
  if (glDirLine.find(includeFile.c_str())) {
    out = "#include \"" + outdir + "/" + glDirLine.match_text(3) + "\"";
    return true;
  }
  if (glLine.find(includeFile.c_str())) {
    out = "#include \"" + outdir + "/" + includeFile + "\"";
    return true;
  }
  return false;
}

} // namespace

bool plUseMangledMesaCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  if (args.size() != 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& inputDir = args[0];
  std::string const& outputDir = args[1];
  // The presence of gl.h is taken as the sign that the path really holds Mesa headers, before
  // anything is created.
  std::string glh = inputDir + "/gl.h";
  if (!plsys::SystemTools::FileExists(glh.c_str())) {
    this->SetError("Bad path to Mesa, could not find: " + glh + " ");
    return false;
  }
  std::vector<std::string> files;
  plSystemTools::Glob(inputDir.c_str(), "\\.h$", files);
  if (files.empty()) {
    plSystemTools::Error("Could not open Mesa Directory ", inputDir.c_str());
    return false;
  }
  plsys::SystemTools::MakeDirectory(outputDir.c_str());
  for (std::string const& name : files) {
    std::string path = inputDir + "/" + name;
    // A header that can't be copied is reported there, and the loop goes on with the next one.
    CopyAndFullPathMesaHeader(path.c_str(), outputDir.c_str());
  }
  return true;
}

void plUseMangledMesaCommand::CopyAndFullPathMesaHeader(const char* source,
                                                        const char* outdir)
{
  std::string dir;
  std::string file;
  plsys::SystemTools::SplitProgramPath(source, dir, file);
  std::string outFile = std::string(outdir) + "/" + file;

  // The source first, so that a missing one leaves no temporary behind.
  plsys::ifstream fin(source);
  if (!fin) {
    plSystemTools::Error("Could not open file for read in copy operation",
                         source);
    return;
  }
  std::string tempOutputFile;
  plsys::ofstream fout;
  fout.attach(
    plsys::SystemTools::CreateTemporaryFile(outFile, 0666, tempOutputFile));
  if (!fout) {
    plSystemTools::Error("Could not open file for write in copy operation: ",
                         tempOutputFile.c_str(), outdir);
    plSystemTools::ReportLastSystemError("");
    return;
  }

  // Group 1 is the name between the quotes or angle brackets. Blanks are allowed around the hash
  // sign, so indented includes inside conditionals match as well.
  plsys::RegularExpression includeLine(
    "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">]");
  // Group 3 is what follows the GL directory and either kind of slash.
  plsys::RegularExpression glDirLine("(gl|GL)(/|\\\\)([^<\"]+)");
  plsys::RegularExpression glLine("(gl|GL|xmesa)");
  std::string line;
  std::string rewritten;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (RewrittenInclude(line, outdir, includeLine, glDirLine, glLine,
                         rewritten)) {
      // The line is built anew, always with quotes, so its indentation and anything after the file
      // name are not carried over.
      fout << rewritten << "\n";
    } else {
      fout << line << "\n";
    }
  }
  fin.close();
  // Closing flushes the buffered text, so the comparison below reads the complete file and a
  // failed last write shows up in fail().
  fout.close();
  // An unchanged copy keeps its time.
  if (!fout.fail() && plsys::SystemTools::FilesDiffer(tempOutputFile.c_str(),
                                                      outFile.c_str())) {
    plsys::SystemTools::CommitTemporaryFile(tempOutputFile, outFile, true);
  } else {
    // Reached for an unchanged header and also after a write error, in which case an existing copy
    // stays in place.
    plsys::SystemTools::DiscardTemporaryFile(tempOutputFile);
  }
}

const char* plUseMangledMesaCommand::GetFullDocumentation()
{
  return "  use_mangled_mesa(PATH_TO_MESA OUTPUT_DIRECTORY)\n"
         "Copies the OpenGL headers of a Mesa installation with mangled "
         "symbols from PATH_TO_MESA into OUTPUT_DIRECTORY, rewriting each "
         "include of a GL header to name its copy there.  Put "
         "OUTPUT_DIRECTORY early on the include path to use the mangled "
         "headers in place of the system's GL headers.";
}
