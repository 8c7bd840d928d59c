/*
 * Evaluates 6 * 7 in a Tcl interpreter and prints 42.
 */
#include <stdio.h>
#include <tcl.h>

int main(void)
{
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Tcl_Eval(interp, "expr {6 * 7}") != TCL_OK) {
    return 1;
  }
  /* The result belongs to the interpreter, so it is printed before the interpreter is deleted. */
  printf("tcl %s %s\n", TCL_PATCH_LEVEL, Tcl_GetStringResult(interp));
  Tcl_DeleteInterp(interp);
  return 0;
}
