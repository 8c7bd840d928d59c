/*
 * Prints the Boost version, a file name taken from a path, and whether the current directory is
 * seen as one.
 */
#include <iostream>

#include <boost/filesystem.hpp>
#include <boost/version.hpp>

int main()
{
  boost::filesystem::path path("dir/file.txt");
  // filename() works on the text alone, so it gives file.txt without that file existing.
  std::cout << "boost " << BOOST_LIB_VERSION << " " << path.filename().string()
            << " " << (boost::filesystem::is_directory(".") ? "dir" : "none")
            << "\n";
  return 0;
}
