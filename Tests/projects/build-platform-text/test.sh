# Rules for platforms this build never targets, written from variables the
# fixtures set: an application bundle with its content, a framework with
# its version tree, links and version flags, module-definition files and
# the Windows and console program flags.  Nothing here is built.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
link_of() { # target: its link script without trailing blanks
  sed 's/ *$//' "PlimoFiles/$1.dir/link.txt"
}

project_configure_dir "$SRC/apple" apple
cc=$(sed -n 's/^PLIMO_C_COMPILER:FILEPATH=//p' PlimoCache.txt)
content=hello.app/Contents/Resources/images/icon.png
check "content rule" "$content: $SRC/apple/icon.png
	@\$(PLIMO_COMMAND) -E plimo_echo_color --switch=\$(COLOR) --green -- 'Copying OS X content $content'
	\$(PLIMO_COMMAND) -E copy $SRC/apple/icon.png $content" \
  "$(sed -n "\\|^$content:|,/^\$/p" PlimoFiles/hello.dir/build.make | sed '$d')"
grep -qx "PlimoFiles/hello.dir/build: $content" PlimoFiles/hello.dir/build.make ||
  fail "driver rule: $(grep '/build:' PlimoFiles/hello.dir/build.make)"
check "bundle clean list" 'FILE(REMOVE_RECURSE
  "PlimoFiles/hello.dir/hello.c.o"
  "'$content'"
  "hello.app/Contents/MacOS/hello.pdb"
  "hello.app/Contents/MacOS/hello"
  "PlimoFiles/hello.dir/depend.internal"
)' "$(sed -n 1,7p PlimoFiles/hello.dir/plimo_clean.plimo)"
[ -d hello.app/Contents/MacOS ] && [ -d hello.app/Contents/Resources/images ] ||
  fail "bundle directories"
grep -q '<string>hello</string>' hello.app/Contents/Info.plist ||
  fail "bundle property list: $(cat hello.app/Contents/Info.plist)"
case $(link_of hello) in
  *" -o hello.app/Contents/MacOS/hello"*) ;;
  *) fail "bundle link: $(link_of hello)" ;;
esac

check "framework link" \
  "$cc -compatibility_version 3.0.0 -current_version 1.2.0 -o fw.framework/Versions/1.2/fw PlimoFiles/fw.dir/fw.c.o" \
  "$(link_of fw)"
for l in "fw.framework/Versions/Current 1.2" "fw.framework/fw Versions/Current/fw" \
  "fw.framework/Resources Versions/Current/Resources" \
  "fw.framework/Headers Versions/Current/Headers"; do
  set -- $l
  [ "$(readlink "$1")" = "$2" ] || fail "link $1: $(readlink "$1")"
  grep -qx "  \"$1\"" PlimoFiles/Makefile.plimo || fail "$1 not a product"
done
[ -e fw.framework/PrivateHeaders ] && fail "private headers link without private headers"
[ -f fw.framework/Versions/1.2/Resources/Info.plist ] || fail "framework property list"
grep -q '^fw.framework/Versions/1.2/Headers/fw.h: ' PlimoFiles/fw.dir/build.make ||
  fail "public header not copied"
# A public header of a library that is no framework is neither copied nor compiled.
grep -q 'Copying\|fw.h' PlimoFiles/plain.dir/build.make &&
  fail "plain library: $(grep 'Copying\|fw.h' PlimoFiles/plain.dir/build.make)"

project_configure_dir "$SRC/win" win
check "console program" "$cc -mconsole PlimoFiles/cli.dir/main.c.o -o cli -rdynamic" \
  "$(link_of cli | tr -s ' ')"
check "windows program" "$cc -mwindows PlimoFiles/gui.dir/main.c.o -o gui -rdynamic" \
  "$(link_of gui | tr -s ' ')"
case $(link_of dll) in
  *" -Wl,--def=$SRC/win/exports.def "*) ;;
  *) fail "module definition: $(link_of dll)" ;;
esac
grep -Eq '^libdll.so: (.* )?[^ ]*/exports\.def( |$)' PlimoFiles/dll.dir/build.make ||
  fail "the definition file is no dependency"
grep -q 'exports.def.o' PlimoFiles/dll.dir/build.make && fail "definition file compiled"
exit 0
