/*
 * Closes the cycle back to x.h; entered from there, its own include adds nothing because X_H is
 * already defined.
 */
#ifndef Y_H
#define Y_H
#include "../sub/x.h"
#define Y_VALUE 7
#endif
