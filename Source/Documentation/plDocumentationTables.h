#ifndef plDocumentationTables_h
#define plDocumentationTables_h

// The standard rows of the help system, as tables ended by a row whose
// brief is null, and the introduction pairs of the reference documents
// (document name, introduction line).

extern const char* const plDocumentationCopyright[][3];
extern const char* const plDocumentationStandardSeeAlso[][3];
extern const char* const plDocumentationStandardOptions[][3];
extern const char* const plPropertiesDocumentationDescription[][3];
extern const char* const plDocumentationGeneratorsHeader[][3];
extern const char* const plCompatCommandsDocumentationDescription[][3];
extern const char* const plDocumentationModulesHeader[][3];
extern const char* const plModulesDocumentationDescription[][3];
extern const char* const plDocumentationCustomModulesHeader[][3];
extern const char* const plCustomModulesDocumentationDescription[][3];

extern const char* const plDocumentationModulesIntro[2];
extern const char* const plDocumentationCustomModulesIntro[2];
extern const char* const plDocumentationPoliciesIntro[2];
extern const char* const plDocumentationPropertiesIntro[2];
extern const char* const plDocumentationVariablesIntro[2];
extern const char* const plDocumentationCommandsIntro[2];
extern const char* const plDocumentationCompatCommandsIntro[2];

#endif
