/*
 * Wraps fsub in call_fsub, so callers need neither fc.h nor a declaration of fsub.
 */
#include "fc.h"

void fsub(void);

void call_fsub(void)
{
  fsub();
}
