/*
 * Loads red.gif from the current directory and prints its size.
 */
#include <Magick++.h>
#include <iostream>

int main(int, char** argv)
{
  // Must run before other Magick++ calls; the program path helps the library find its files.
  Magick::InitializeMagick(argv[0]);
  Magick::Image image("red.gif");
  std::cout << "Magick++ " << MagickLibVersionText << " " << image.columns()
            << "x" << image.rows() << "\n";
  return 0;
}
