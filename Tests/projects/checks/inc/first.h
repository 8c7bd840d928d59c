/* Defines the marker that needs_first.h tests, so it has to be included earlier. */
#define FIRST_H 1
