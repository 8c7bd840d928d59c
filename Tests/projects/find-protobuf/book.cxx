#include "book.pb.h"

#include <iostream>
#include <string>

// Writes a book to the wire format and reads it back.
int main()
{
  Book book;
  book.set_title("Notes");
  Person* author = book.add_authors();
  author->set_name("Ada");
  author->set_id(7);
  std::string wire;
  if (!book.SerializeToString(&wire)) {
    return 1;
  }
  Book back;
  if (!back.ParseFromString(wire)) {
    return 2;
  }
  std::cout << back.title() << " by " << back.authors(0).name() << " #"
            << back.authors(0).id() << " in " << wire.size() << " bytes\n";
  return 0;
}
