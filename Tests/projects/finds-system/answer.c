/*
 * Tcl extension that adds an answer command returning 42. Loading it calls Answer_Init, which
 * registers the command and provides the package.
 */
#include <tcl.h>

static int Answer(ClientData data, Tcl_Interp* interp, int objc,
                  Tcl_Obj* const objv[])
{
  (void)data;
  (void)objc;
  (void)objv;
  Tcl_SetObjResult(interp, Tcl_NewIntObj(42));
  return TCL_OK;
}

int Answer_Init(Tcl_Interp* interp)
{
  /* Stub-based Tcl calls go through a table set up here, so this comes first; 8.1 is the lowest
     version accepted. */
  if (!Tcl_InitStubs(interp, "8.1", 0)) {
    return TCL_ERROR;
  }
  Tcl_CreateObjCommand(interp, "answer", Answer, NULL, NULL);
  return Tcl_PkgProvide(interp, "answer", "1.0");
}
