  .include "att.inc"
  .text
  .globl att_value
  .type att_value, @function
att_value:
  movl $ATT_VALUE, %eax
  ret
  .section .note.GNU-stack,"",@progbits
