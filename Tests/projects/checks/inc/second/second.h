/* Supplies one macro, one struct and a typedef of that struct. */
#define SECOND_MACRO 1
struct second_struct { int member; };
typedef struct second_struct second_t;
