#include "asmdefs.h"
# scaled(x) = x * SCALE + BASE
  .text
  .globl scaled
  .type scaled, @function
scaled:
  imull $SCALE, %edi, %eax
  addl $BASE, %eax
  ret
  .section .note.GNU-stack,"",@progbits
