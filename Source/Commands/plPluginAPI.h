#ifndef plPluginAPI_h
#define plPluginAPI_h

/* The binary interface of plug-in command modules, loaded by load_command.
   A module is a shared library exporting "<Name>Init" (or "_<Name>Init"),
   which receives a zeroed plLoadedCommandRecord whose Api member is already
   set, and fills in at least Name and InitialPass.  The module reaches the
   program only through the function table in Api.

   This header is C and is compiled into modules built apart from the
   program: the member order of both structures never changes.

   Opaque pointers: "info" is the record, "mf" the directory in which the
   command runs, "sf" a source-file handle.  Texts returned as char* are
   new memory the module releases with plFree; an argument array is
   released with plFreeArguments; every other text returned belongs to the
   program and stays valid until the value it shows changes. */

#ifdef __cplusplus
extern "C" {
#endif

/* Cache entry types of plAddCacheDefinition; other values add nothing. */
#define PL_CACHE_BOOL 0
#define PL_CACHE_PATH 1
#define PL_CACHE_FILEPATH 2
#define PL_CACHE_STRING 3
#define PL_CACHE_INTERNAL 4
#define PL_CACHE_STATIC 5

/* Library kinds of plAddLinkLibraryForTarget; other values add nothing. */
#define PL_LIBRARY_GENERAL 0
#define PL_LIBRARY_DEBUG 1
#define PL_LIBRARY_OPTIMIZED 2

/* Stages of plAddCustomCommandToTarget; other values mean post-build. */
#define PL_PRE_BUILD 0
#define PL_PRE_LINK 1
#define PL_POST_BUILD 2

/* ORDER PLUGIN API: members are slots 0 to 53; keep plPluginAPI.cxx and
   its size check in step. */
typedef struct plCAPI
{
  void* (*plGetClientData)(void* info);
  int (*plGetTotalArgumentSize)(int argc, char** argv);
  void (*plFreeArguments)(int argc, char** argv);
  void (*plSetClientData)(void* info, void* cd);
  void (*plSetError)(void* info, const char* err);
  void (*plAddCacheDefinition)(void* mf, const char* name, const char* value,
                               const char* doc, int cachetype);
  void (*plAddCustomCommand)(void* mf, const char* source,
                             const char* command, int numArgs,
                             const char** args, int numDepends,
                             const char** depends, int numOutputs,
                             const char** outputs, const char* target);
  void (*plAddDefineFlag)(void* mf, const char* definition);
  void (*plAddDefinition)(void* mf, const char* name, const char* value);
  void (*plAddExecutable)(void* mf, const char* exename, int numSrcs,
                          const char** srcs, int win32);
  void (*plAddLibrary)(void* mf, const char* libname, int shared,
                       int numSrcs, const char** srcs);
  void (*plAddLinkDirectoryForTarget)(void* mf, const char* tgt,
                                      const char* d);
  void (*plAddLinkLibraryForTarget)(void* mf, const char* tgt,
                                    const char* libname, int libtype);
  void (*plAddUtilityCommand)(void* mf, const char* utilityName,
                              const char* command, const char* arguments,
                              int all, int numDepends, const char** depends);
  int (*plCommandExists)(void* mf, const char* name);
  int (*plExecuteCommand)(void* mf, const char* name, int numArgs,
                          const char** args);
  void (*plExpandSourceListArguments)(void* mf, int argc, const char** argv,
                                      int* resArgc, char*** resArgv,
                                      unsigned int startArgumentIndex);
  char* (*plExpandVariablesInString)(void* mf, const char* source,
                                     int escapeQuotes, int noEscapes);
  unsigned int (*plGetCacheMajorVersion)(void* mf);
  unsigned int (*plGetCacheMinorVersion)(void* mf);
  const char* (*plGetCurrentDirectory)(void* mf);
  const char* (*plGetCurrentOutputDirectory)(void* mf);
  const char* (*plGetDefinition)(void* mf, const char* def);
  const char* (*plGetHomeDirectory)(void* mf);
  const char* (*plGetHomeOutputDirectory)(void* mf);
  unsigned int (*plGetMajorVersion)(void* mf);
  unsigned int (*plGetMinorVersion)(void* mf);
  const char* (*plGetProjectName)(void* mf);
  const char* (*plGetStartDirectory)(void* mf);
  const char* (*plGetStartOutputDirectory)(void* mf);
  int (*plIsOn)(void* mf, const char* name);

  /* Source-file handles (slots 31 to 42). */
  void* (*plAddSource)(void* mf, void* sf);
  void* (*plCreateSourceFile)(void);
  void (*plDestroySourceFile)(void* sf);
  void* (*plGetSource)(void* mf, const char* sourceName);
  void (*plSourceFileAddDepend)(void* sf, const char* depend);
  const char* (*plSourceFileGetProperty)(void* sf, const char* prop);
  int (*plSourceFileGetPropertyAsBool)(void* sf, const char* prop);
  const char* (*plSourceFileGetSourceName)(void* sf);
  const char* (*plSourceFileGetFullPath)(void* sf);
  void (*plSourceFileSetName)(void* sf, const char* name, const char* dir,
                              int numSourceExtensions,
                              const char** sourceExtensions,
                              int numHeaderExtensions,
                              const char** headerExtensions);
  void (*plSourceFileSetName2)(void* sf, const char* name, const char* dir,
                               const char* ext, int headerFileOnly);
  void (*plSourceFileSetProperty)(void* sf, const char* prop,
                                  const char* value);

  /* Helpers on texts and files (slots 43 to 48). */
  char* (*plCapitalized)(const char*);
  void (*plCopyFileIfDifferent)(const char* f1, const char* f2);
  char* (*plGetFilenameWithoutExtension)(const char*);
  char* (*plGetFilenamePath)(const char*);
  void (*plRemoveFile)(const char* f1);
  void (*plFree)(void*);

  /* Later additions (slots 49 to 53). */
  void (*plAddCustomCommandToOutput)(void* mf, const char* output,
                                     const char* command, int numArgs,
                                     const char** args,
                                     const char* main_dependency,
                                     int numDepends, const char** depends);
  void (*plAddCustomCommandToTarget)(void* mf, const char* target,
                                     const char* command, int numArgs,
                                     const char** args, int commandType);
  void (*plDisplayStatus)(void* info, const char* message);
  void* (*plCreateNewSourceFile)(void* mf);
  void (*DefineSourceFileProperty)(void* mf, const char* name,
                                   const char* briefDocs,
                                   const char* longDocs, int chained);
} plCAPI;

/* The command record: twelve pointer-sized slots.  The program zeroes it
   and sets Api before the init function runs; Error is changed only
   through plSetError. */
typedef struct plLoadedCommandRecord
{
  void* Reserved1;
  void* Reserved2;
  plCAPI* Api;
  void* Reserved3;
  int (*InitialPass)(void* info, void* mf, int argc, char** argv);
  void (*FinalPass)(void* info, void* mf);
  void (*Destructor)(void* info);
  const char* (*GetTerseDocumentation)(void);
  const char* (*GetFullDocumentation)(void);
  const char* Name;
  char* Error;
  void* ClientData;
} plLoadedCommandRecord;

/* The signature of a module's init function. */
typedef void (*plLoadedCommandInitFunction)(void* info);

/* The program's one table; modules find it in the record's Api. */
extern plCAPI plStaticCAPI;

#ifdef __cplusplus
}
#endif

#endif
