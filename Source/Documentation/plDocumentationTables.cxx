/*
 * Defines the fixed help texts as constant data: tables with three strings per row, and pairs of a
 * document name and an introduction line. ReadTable in the section code walks a table until it
 * meets a row whose second string is null, so the closing row of nulls is what ends the loop; no
 * row count is kept. Rows with a name become items that can be listed or looked up, and rows
 * without one are plain text. The pairs have no closing row and reach the output through
 * PrintReference.
 */
#include "Documentation/plDocumentationTables.h"

// The program's one-line description, as in plimo's "Name" row.
#define PLIMO_DESCRIPTION "Build-system generator"

// Must stay a plain string literal: the macros below, and some table texts, join it to their
// neighbours at compile time, which works only between literals. A change here carries over to the
// three addresses built from it.
#define PLIMO_HOME "http://www.plimo.example.org"
#define PLIMO_DOCS PLIMO_HOME "/HTML/Documentation.html"
#define PLIMO_MAIL PLIMO_HOME "/HTML/MailingLists.html"
#define PLIMO_FAQ PLIMO_HOME "/Wiki/Plimo_FAQ"

// Some rows have a null name and others an empty one; both are read as an empty name, so none of
// this text shows up in a name list. A new paragraph has to stand before the last row to be read.
const char* const plDocumentationCopyright[][3] = {
  { nullptr, "Copyright 2026 The Plimo Authors. All rights reserved.",
    nullptr },
  { nullptr,
    "Redistribution and use in source and binary forms, with or without "
    "modification, are permitted provided that the following conditions "
    "are met:",
    nullptr },
  { "",
    "Redistributions of source code must retain the above copyright "
    "notice, this list of conditions and the following disclaimer.",
    nullptr },
  { "",
    "Redistributions in binary form must reproduce the above copyright "
    "notice, this list of conditions and the following disclaimer in the "
    "documentation and/or other materials provided with the distribution.",
    nullptr },
  { "",
    "Neither the names of The Plimo Authors nor the names of their "
    "contributors may be used to endorse or promote products derived from "
    "this software without specific prior written permission.",
    nullptr },
  { nullptr,
    "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "
    "\"AS IS\" AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT "
    "LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR "
    "A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT "
    "HOLDER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, "
    "SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT "
    "LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, "
    "DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY "
    "THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT "
    "(INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE "
    "OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// The named rows hold an address as the brief and a sentence about it as the full text. The
// summary near the end is a single row with its own line feeds, its links indented by two blanks
// like the blocks of NamesBlock. It uses the same macros as the rows above, so the two cannot
// drift apart.
const char* const plDocumentationStandardSeeAlso[][3] = {
  { nullptr,
    "The following resources are available to get help using Plimo:",
    nullptr },
  { "Home Page", PLIMO_HOME,
    "The primary starting point for learning about Plimo." },
  { "Frequently Asked Questions", PLIMO_FAQ,
    "A Wiki is provided containing answers to frequently asked questions. " },
  { "Online Documentation", PLIMO_DOCS,
    "Links to available documentation may be found on this web page." },
  { "Mailing List", PLIMO_MAIL,
    "For help and discussion about using Plimo, write to the mailing list "
    "at plimo@plimo.example.org.  The list accepts posts from its members "
    "only; sign up on the page above.  Please read the full documentation "
    "at " PLIMO_HOME " before you post a question." },
  { nullptr,
    "Summary of helpful links:\n"
    "  Home: " PLIMO_HOME "\n"
    "  Docs: " PLIMO_DOCS "\n"
    "  Mail: " PLIMO_MAIL "\n"
    "  FAQ:  " PLIMO_FAQ "\n",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// The name column is display text and includes the optional argument. Names are compared whole in
// PrintDocumentationGeneric, so "--version" alone would not equal "--version [file]". The brief is
// the short line and the full text adds the detail.
const char* const plDocumentationStandardOptions[][3] = {
  { "--copyright [file]", "Print the Plimo copyright and exit.",
    "If a file is specified, the copyright is written into it." },
  { "--help", "Print usage information and exit.",
    "Usage describes the basic command line interface and its options." },
  { "--help-full [file]", "Print full help and exit.",
    "Full help shows most of what the manual page holds.  It serves "
    "systems that have no manual pages and installations where the manual "
    "page is missing.  If a file is specified, the help is written into "
    "it." },
  { "--help-html [file]", "Print full help in HTML format.",
    "This option serves to produce the help as a web page.  If a file is "
    "specified, the help is written into it." },
  { "--help-man [file]", "Print full help as a UNIX man page and exit.",
    "The build of the program uses this option to produce its manual "
    "page.  If a file is specified, the help is written into it." },
  { "--version [file]", "Show program name/version banner and exit.",
    "If a file is specified, the version is written into it." },
  { nullptr, nullptr, nullptr }
};

// The description macro is spliced into the title, which reads "  Plimo Properties - Properties
// supported by Plimo, Build-system generator." once joined.
const char* const plPropertiesDocumentationDescription[][3] = {
  { nullptr,
    "  Plimo Properties - Properties supported by Plimo, " PLIMO_DESCRIPTION
    ".",
    nullptr },
  { nullptr,
    "Properties have scopes: each belongs to a source file, a directory, a "
    "target, a test, a cache entry or the global scope.  Setting them "
    "customises how the build of those objects behaves.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// This row is an entry like the others, so a section holding it is not empty even when no
// generator follows. That is why the printers test ShowGenerators instead of counting entries.
const char* const plDocumentationGeneratorsHeader[][3] = {
  { nullptr, "The following generators are available on this platform:",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Adjacent literals are joined with nothing between them, so a piece that breaks between words
// carries the blank itself, as in "supported " before "by Plimo".
const char* const plCompatCommandsDocumentationDescription[][3] = {
  { nullptr,
    "  Plimo Compatibility Listfile Commands - Obsolete commands supported "
    "by Plimo for compatibility.",
    nullptr },
  { nullptr,
    "These commands come from earlier versions of Plimo and stay supported "
    "so that existing projects keep working.  New projects should use the "
    "newer commands that replace them.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// The null name keeps this sentence out of name lists: in a section that also holds named modules,
// PrintDocumentationList prints just the module names.
const char* const plDocumentationModulesHeader[][3] = {
  { nullptr,
    "The following modules are provided with Plimo. They can be used with "
    "INCLUDE(ModuleName).",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Takes the program description from the same macro as the properties text, so both titles change
// together.
const char* const plModulesDocumentationDescription[][3] = {
  { nullptr,
    "  Plimo Modules - Modules coming with Plimo, " PLIMO_DESCRIPTION ".",
    nullptr },
  { nullptr,
    "The modules and scripts that come with Plimo check the system for "
    "installed packages, compiler features and header files, and tell the "
    "project what they found.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Further text rows belong before the row of nulls, since reading stops there.
const char* const plDocumentationCustomModulesHeader[][3] = {
  { nullptr,
    "The following modules are also available for Plimo. They can be used "
    "with INCLUDE(ModuleName).",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// The title is written out in full, without the description macro, so changing that macro does not
// affect it.
const char* const plCustomModulesDocumentationDescription[][3] = {
  { nullptr, "  Custom Plimo Modules - Additional Modules for Plimo.",
    nullptr },
  { nullptr,
    "The additional modules and scripts found in the module path check the "
    "system for installed packages, compiler features and header files, as "
    "the standard modules do.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// A pair has exactly two strings, name first. The explicit size makes a third string a compile
// error, while a forgotten second one would silently become null.
const char* const plDocumentationModulesIntro[2] = {
  "plimomodules", "Reference of available Plimo modules."
};
const char* const plDocumentationCustomModulesIntro[2] = {
  "plimocustommodules", "Reference of available Plimo custom modules."
};
const char* const plDocumentationPoliciesIntro[2] = {
  "plimopolicies", "Reference of Plimo policies."
};
const char* const plDocumentationPropertiesIntro[2] = {
  "plimoprops", "Reference of Plimo properties."
};
const char* const plDocumentationVariablesIntro[2] = {
  "plimovars", "Reference of Plimo variables."
};
const char* const plDocumentationCommandsIntro[2] = {
  "plimocommands", "Reference of available Plimo commands."
};
// Used by PrintDocumentationCompatCommands, while the current commands have their own pair above;
// the two references are separate documents with separate names.
const char* const plDocumentationCompatCommandsIntro[2] = {
  "plimocompat", "Reference of Plimo compatibility commands."
};
