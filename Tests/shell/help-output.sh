# Exact help output of plimo: version, usage, single commands, messages
# and help files.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
banner="plimo version 2.8.4"

out=$("$plimo" --version 2>/dev/null) || fail "--version: exit $?"
check "--version" "$banner" "$out"
out=$("$plimo" --version v.html 2>/dev/null) || fail "--version file: exit $?"
check "--version to a file: output" "" "$out"
check "--version to a file" "$banner" "$(cat v.html)"

# The usage: program options first, then the standard ones, then the
# generators; every named row has its brief text in column 30.
"$plimo" --help >usage 2>/dev/null || fail "--help: exit $?"
check "usage head" "$banner
Usage

  plimo [options] <path-to-source>
  plimo [options] <path-to-existing-build>

Options
  -C <initial-cache>          = Pre-load a script to populate the cache." "$(head -n 8 usage)"
check "options" "  --help-compatcommands [file]= Print help for compatibility commands.
  --help-module module [file] = Print help for a single module and exit." \
  "$(grep -A1 -e '--help-compatcommands' usage)"
check "standard options" "  --copyright [file]          = Print the Plimo copyright and exit.
  --help                      = Print usage information and exit.
  --help-full [file]          = Print full help and exit.
  --help-html [file]          = Print full help in HTML format.
  --help-man [file]           = Print full help as a UNIX man page and exit.
  --version [file]            = Show program name/version banner and exit.

Generators

The following generators are available on this platform:" \
  "$(sed -n '/^  --copyright/,/^The following generators/p' usage)"
[ "$(grep -c "^  .*= " usage)" -ge 43 ] || fail "usage: fewer than 43 options"

# One command, in the usage form and the text form; the name is lower-cased.
"$plimo" --help-command IF >cmd 2>/dev/null || fail "--help-command: exit $?"
check "--help-command head" "$banner
  if" "$(head -n 2 cmd)"
brief=$(sed -n 3p cmd | sed 's/^       //')
[ -n "$brief" ] || fail "--help-command: no brief text"
out=$("$plimo" --help If 2>/dev/null) || fail "--help If: exit $?"
check "--help If" "$banner
SingleItem
  if                          = $brief" "$out"

# Requests that find nothing: the message and status 1.
out=$("$plimo" --help-command nope 2>/dev/null)
[ $? = 1 ] || fail "unknown command: not 1"
check "unknown command" "$banner
Argument \"nope\" to --help-command is not a Plimo command.  Use --help-command-list to see all commands." "$out"
out=$("$plimo" --help-command 2>/dev/null)
[ $? = 1 ] || fail "missing command: not 1"
check "missing command" "$banner
Required argument missing.
Required argument missing.
Argument \"\" to --help-command is not a Plimo command.  Use --help-command-list to see all commands." "$out"
out=$("$plimo" --help-variable PLIMO_NOPE 2>/dev/null)
[ $? = 1 ] || fail "unknown variable: not 1"
check "unknown variable" "$banner
Argument \"PLIMO_NOPE\" to --help-variable is not a defined variable.  Use --help-variable-list to see all defined variables." "$out"
out=$("$plimo" --help-policy PLP9999 2>/dev/null)
[ $? = 1 ] || fail "unknown policy: not 1"
check "unknown policy" "$banner
Argument \"PLP9999\" to --help-policy is not a Plimo policy." "$out"
out=$("$plimo" --help-property NO_SUCH_PROPERTY 2>/dev/null)
[ $? = 1 ] || fail "unknown property: not 1"
check "unknown property" "Argument \"NO_SUCH_PROPERTY\" to --help-property is not a Plimo property.  Use --help-property-list to see all properties." \
  "$(printf '%s\n' "$out" | tail -n 1)"
out=$("$plimo" --help-module 2>/dev/null)
[ $? = 1 ] || fail "missing module: not 1"
check "missing module" "$banner
Argument --help-module needs a module name." "$out"

# The reference of the commands: its introduction names the document, the
# default one or the file's base name.
"$plimo" --help-commands >cmds 2>/dev/null || fail "--help-commands: exit $?"
check "commands head" "$banner
------------------------------------------------------------------------------
Introduction

plimocommands - Reference of available Plimo commands.

------------------------------------------------------------------------------
Commands" "$(head -n 8 cmds)"
"$plimo" --help-commands sub.dir/../mine.v2.html 2>/dev/null &&
  fail "a file in a missing directory: exit 0"
mkdir sub.dir
"$plimo" --help-commands sub.dir/mine.v2.html 2>/dev/null ||
  fail "--help-commands file: exit $?"
grep -q '<title>mine.v2 - plimo</title>' sub.dir/mine.v2.html ||
  fail "html: no document name in the title"
grep -q '<p>mine.v2 - Reference of available Plimo commands.</p>' \
  sub.dir/mine.v2.html || fail "html: no introduction"

# A file that cannot be created fails its request silently; the next one
# still prints.
out=$("$plimo" --help-full no/such/dir/full.txt --version 2>err)
[ $? = 1 ] || fail "failed file: not 1"
check "after a failed file" "$banner" "$out"
grep -v '^Plimo Error: The generator' err | grep . && fail "failed file: a message"

# Names land escaped in the XML forms.
"$plimo" --help-commands 'a&b.html' 2>/dev/null || fail "a&b.html: exit $?"
grep -q '<title>a&amp;b - plimo</title>' 'a&b.html' || fail "a&b: title"
"$plimo" --help-commands 'q"<.docbook' 2>/dev/null || fail "docbook: exit $?"
grep -q '<title>q"&lt; - plimo</title>' 'q"<.docbook' || fail "docbook: title"

# The copyright in the usage form.
"$plimo" --copyright >copy 2>/dev/null || fail "--copyright: exit $?"
check "copyright head" "$banner
Copyright 2026 The Plimo Authors.  All rights reserved.
Redistribution and use in source and binary forms, with or without" "$(head -n 3 copy)"
exit 0
