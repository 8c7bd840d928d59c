%include "intel.inc"
section .text
global intel_value
intel_value:
  mov eax, INTEL_VALUE + OFFSET
  ret
section .note.GNU-stack noalloc noexec nowrite progbits
