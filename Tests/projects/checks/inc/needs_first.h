#ifndef FIRST_H
#error first.h must come first
#endif
