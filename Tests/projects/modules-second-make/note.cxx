/*
 * Stores a text in a Note message and prints it back; note.pb.h must be generated before this is
 * compiled.
 */
#include <iostream>
#include "note.pb.h"

int main()
{
  Note note;
  note.set_text("kept");
  std::cout << note.text() << "\n";
  return 0;
}
