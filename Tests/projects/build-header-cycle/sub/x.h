/*
 * Forms an include cycle with y.h, which the guard ends because it is set before the include.
 */
#ifndef X_H
#define X_H
#include "../sub/y.h"
#define X_VALUE 7
#endif
