/*
 * Locates and names files for a run: output files below the Testing directory, files to submit,
 * short display paths and the cost data file. BinaryDir is the common root, and CurrentTag selects
 * the subdirectory in which VardoFileExists, and through it AddIfExists, looks.
 */
#include "Vardo/plVardo.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

bool plVardo::OpenOutputFile(const std::string& path, const std::string& name,
                             plGeneratedFileStream& stream, bool compress)
{
  std::string testingDir = this->BinaryDir + "/Testing";
  if (!path.empty()) {
    testingDir += "/" + path;
  }
  // The directory has to exist before the stream can create a file in it.
  if (!this->MakeTestingDirectory(testingDir)) {
    return false;
  }
  std::string filename = testingDir + "/" + name;
  stream.Open(filename.c_str());
  if (!stream) {
    plVardoLog(this, ERROR_MESSAGE,
               "Problem opening file: " << filename << std::endl);
    return false;
  }
  // Compression needs both the caller's request and the CompressXMLFiles setting.
  if (compress && this->CompressXMLFiles) {
    stream.SetCompression(true);
  }
  return true;
}

bool plVardo::VardoFileExists(const std::string& filename)
{
  std::string testingDir =
    this->BinaryDir + "/Testing/" + this->CurrentTag + "/" + filename;
  return plsys::SystemTools::FileExists(testingDir.c_str());
}

bool plVardo::AddIfExists(Part part, const char* file)
{
  // A file present only with ".gz" also counts, but it is added under the plain name.
  if (this->VardoFileExists(file) ||
      this->VardoFileExists(std::string(file) + ".gz")) {
    this->AddSubmitFile(part, file);
    return true;
  }
  return false;
}

std::string plVardo::GetShortPathToFile(const char* cfname)
{
  std::string sourceDir = plsys::SystemTools::CollapseFullPath(
    this->GetVardoConfiguration("SourceDirectory").c_str());
  std::string buildDir = plsys::SystemTools::CollapseFullPath(
    this->GetVardoConfiguration("BuildDirectory").c_str());
  std::string fname = plsys::SystemTools::CollapseFullPath(cfname);

  std::string bldRelpath =
    plSystemTools::RelativePath(buildDir.c_str(), fname.c_str());
  std::string srcRelpath =
    plSystemTools::RelativePath(sourceDir.c_str(), fname.c_str());
  // A ".." anywhere, even inside a name, counts as leaving the directory.
  bool inBld = bldRelpath.find("..") == std::string::npos;
  bool inSrc = srcRelpath.find("..") == std::string::npos;

  std::string path = fname;
  if (inBld || inSrc) {
    // The shorter relative path wins and a tie goes to the build directory. With source /s and
    // build /s/b, the file "/s/b/x y.c" is "x y.c" or "b/x y.c", so the result is "./x_y.c". A
    // file outside both keeps its full path.
    const std::string& rel = !inSrc || (inBld && bldRelpath.size() <=
                                                   srcRelpath.size())
      ? bldRelpath
      : srcRelpath;
    std::string relpath = rel;
    plsys::SystemTools::ConvertToUnixSlashes(relpath);
    path = "./" + relpath;
    // An empty relative path has given "./", which becomes ".".
    if (path.back() == '/') {
      path.pop_back();
    }
  }
  plsys::SystemTools::ReplaceString(path, ":", "_");
  plsys::SystemTools::ReplaceString(path, " ", "_");
  return path;
}

std::string plVardo::GetCostDataFile()
{
  // A configured name is used as it stands; the default applies only when it is empty.
  std::string fname = this->GetVardoConfiguration("CostDataFile");
  if (fname.empty()) {
    fname = this->BinaryDir + "/Testing/Temporary/VardoCostData.txt";
  }
  return fname;
}
