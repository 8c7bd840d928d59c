/* A plug-in module for the load_command tests, built by the tests as C.
   MODULE_NAME names the command; the other macros pick the variant:
   NO_INIT exports no init function, UNDERSCORE_INIT only "_<name>Init",
   NO_NAME and NO_PASS leave those slots empty, WITH_FINAL sets a final
   pass.

   The command's first argument picks an action: "set" NAME VALUE, "size"
   (stores the total argument size in SIZE), "exec" (runs set(X a;b)),
   "fail", "error", "crash". */
#include "Commands/plPluginAPI.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define JOIN2(a, b) a##b
#define JOIN(a, b) JOIN2(a, b)
#define STRING2(a) #a
#define STRING(a) STRING2(a)

static int Destructions;

/* How often a record of this module was destroyed. */
int JOIN(MODULE_NAME, Destructions)(void)
{
  return Destructions;
}

static int InitialPass(void* info, void* mf, int argc, char** argv)
{
  plLoadedCommandRecord* record = (plLoadedCommandRecord*)info;
  plCAPI* api = record->Api;
  char size[32];
  const char* setArgs[2] = { "X", "a;b" };
  if (argc >= 3 && strcmp(argv[0], "set") == 0) {
    api->plAddDefinition(mf, argv[1], argv[2]);
    return 1;
  }
  if (argc >= 1 && strcmp(argv[0], "size") == 0) {
    sprintf(size, "%d", api->plGetTotalArgumentSize(argc, argv));
    api->plAddDefinition(mf, "SIZE", size);
    return 1;
  }
  if (argc >= 1 && strcmp(argv[0], "exec") == 0) {
    return api->plExecuteCommand(mf, "set", 2, setArgs);
  }
  if (argc >= 1 && strcmp(argv[0], "error") == 0) {
    api->plSetError(info, "went wrong");
    return 0;
  }
  if (argc >= 1 && strcmp(argv[0], "crash") == 0) {
    *(volatile int*)record->Reserved1 = 1;
  }
  return 0;
}

static void FinalPass(void* info, void* mf)
{
  plCAPI* api = ((plLoadedCommandRecord*)info)->Api;
  const char* old = api->plGetDefinition(mf, "FINAL");
  char value[64];
  snprintf(value, sizeof(value), "%sf", old ? old : "");
  api->plAddDefinition(mf, "FINAL", value);
}

static void Destructor(void* info)
{
  (void)info;
  ++Destructions;
}

static const char* Terse(void)
{
  return "A test command.";
}

#ifndef NO_INIT
#ifdef UNDERSCORE_INIT
void JOIN(_, JOIN(MODULE_NAME, Init))(void* info)
#else
void JOIN(MODULE_NAME, Init)(void* info)
#endif
{
  plLoadedCommandRecord* record = (plLoadedCommandRecord*)info;
#ifndef NO_NAME
  record->Name = STRING(MODULE_NAME);
#endif
#ifndef NO_PASS
  record->InitialPass = InitialPass;
#endif
#ifdef WITH_FINAL
  record->FinalPass = FinalPass;
#endif
  record->Destructor = Destructor;
  record->GetTerseDocumentation = Terse;
}
#endif
