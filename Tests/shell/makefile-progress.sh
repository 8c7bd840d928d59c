# Progress of a Makefile build: the marks of the targets' progress.make
# files with 3+2 and with 250 actions, the percentages make prints, and a
# project with RULE_MESSAGES off.
plimo=$PLIMO_BIN/plimo
. "$SRC/../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
# tree DIR A B [EXTRA]: targets a and b with A and B commented commands.
tree() {
  mkdir -p "$1/src" "$1/build"
  cat >"$1/src/PlimoLists.txt" <<EOF
plimo_minimum_required(VERSION 2.8)
project(P NONE)
$4
foreach(t a b)
  set(outs)
  if(t STREQUAL a)
    set(n $2)
  else()
    set(n $3)
  endif()
  foreach(i RANGE 1 \${n})
    set(o \${PLIMO_CURRENT_BINARY_DIR}/\${t}\${i}.txt)
    add_custom_command(OUTPUT \${o} COMMAND \${PLIMO_COMMAND} -E touch \${o}
      COMMENT "\${t} \${i}")
    list(APPEND outs \${o})
  endforeach()
  add_custom_target(\${t} ALL DEPENDS \${outs})
endforeach()
add_dependencies(b a)
EOF
  (cd "$1/build" && "$plimo" ../src >configure.log 2>&1) && return
  fail "$1: configure: $(cat "$1/build/configure.log")"
}
progress() { # DIR TARGET
  cat "$1/build/PlimoFiles/$2.dir/progress.make"
}

# 3 + 2 actions: one mark each, in target order.
tree small 3 2
check "a" "PLIMO_PROGRESS_1 = 1
PLIMO_PROGRESS_2 = 2
PLIMO_PROGRESS_3 = 3" "$(progress small a)"
check "b" "PLIMO_PROGRESS_1 = 4
PLIMO_PROGRESS_2 = 5" "$(progress small b)"
check "marks" 5 "$(cat small/build/PlimoFiles/progress.marks)"
(cd small/build && make >out 2>&1) || fail "small: make"
check "small build" "Scanning dependencies of target a
[ 20%] a 1
[ 40%] a 2
[ 60%] a 3
[ 60%] Built target a
Scanning dependencies of target b
[ 80%] b 1
[100%] b 2
[100%] Built target b" "$(without_directory_lines small/build/out)"
# b alone still counts what it depends on.
(cd small/build && make clean >/dev/null && make b >out 2>&1) || fail "make b"
check "b alone" "[ 60%] Built target a" "$(grep 'Built target a' small/build/out)"

# Make itself records the marks of "Built target" and prints the line,
# running one job at a time where no terminal may show colour or COLOR is
# off; under -j or -n, for a total it has no percentages of, or where a
# terminal may show colour, the tool does, here one that fails.
folder=$WORK/small/build/PlimoFiles
built() { # [VAR=VALUE...]: the "Built target" step of a alone
  (cd small/build && env "$@" make -s -f PlimoFiles/Makefile2 \
    -o PlimoFiles/a.dir/steps PlimoFiles/a.dir/all PLIMO_COMMAND=false)
}
"$plimo" -E plimo_progress_start "$folder" 5
check "by make" "[ 60%] Built target a" "$(built)"
check "marks by make" "1 2 3 count.txt" "$(ls "$folder/Progress" | tr '\n' ' ' | sed 's/ $//')"
echo empty >"$folder/Progress/4"
check "a mark of another target" "[ 80%] Built target a" "$(built)"
check "COLOR off" "[ 80%] Built target a" "$(built MAKE_TERMOUT=/dev/tty COLOR=OFF)"
"$plimo" -E plimo_progress_start "$folder" 0
check "no count" "Built target a" "$(built)"
check "-n" "false -E plimo_echo_color --switch= --progress-dir=$folder --progress-num=1,2,3 -- 'Built target a'" \
  "$(built MAKEFLAGS=n)"
for case in MAKEFLAGS=-j2 MAKE_TERMOUT=/dev/tty "MAKE_TERMOUT=/dev/tty COLOR=ON"; do
  # shellcheck disable=SC2086
  built $case >/dev/null 2>&1 && fail "$case: make reported the marks"
done
"$plimo" -E plimo_progress_start "$folder" 7
built >/dev/null 2>&1 && fail "a total of no target: make reported the marks"
# The same without the colour echo, whose report and echo are two commands.
(cd small/build && "$plimo" -DPLIMO_COLOR_MAKEFILE=OFF . >/dev/null) || fail "colour echo off"
"$plimo" -E plimo_progress_start "$folder" 5
check "by make, plain echo" "[ 60%] Built target a" "$(built MAKE_TERMOUT=/dev/tty)"
built MAKEFLAGS=-j2 >/dev/null 2>&1 && fail "plain echo, -j2: make reported the marks"
check "plain echo, -n" "false -E plimo_progress_report $folder  1 2 3
echo \"Built target a\"" "$(built MAKEFLAGS=n)"
"$plimo" -E plimo_progress_start "$folder" 0
(cd small/build && "$plimo" -DPLIMO_COLOR_MAKEFILE=ON . >/dev/null) || fail "colour echo on"
# A build folder whose name make would read as a pattern keeps the tool.
tree 'pattern[1]' 1 1
grep -q plimo_built 'pattern[1]/build/PlimoFiles/Makefile2' && fail "pattern: make reports"
(cd 'pattern[1]/build' && make >out 2>&1) || fail "pattern: make"
check "pattern build" "[100%] Built target b" "$(grep 'Built target b' 'pattern[1]/build/out')"

# Under make -j each line leaves in one write, its mark with it, so no
# rule's output can land inside another's line (the helper shows each
# write as one line).
if command -v python3 >/dev/null 2>&1; then
  (cd small/build && make clean >/dev/null &&
    python3 "$SRC/../helpers/write-records.py" make -j4 >writes) ||
    fail "make -j4: $(cat small/build/writes)"
  grep -v '\\n$' small/build/writes && fail "a write ends inside a line"
  grep -q '^\[ *[0-9]*%\] a 1\\n$' small/build/writes ||
    fail "no write of a whole line: $(cat small/build/writes)"
fi

# Comments that look like options of the colour echo or of echo are
# printed as they are and leave the progress where it was, with and
# without colour.
mkdir -p opts/src
cat >opts/src/PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
set(outs)
set(o o)
foreach(c --progress-dir=x --progress-num=3 --bold -- -n)
  set(o ${o}o)
  add_custom_command(OUTPUT ${o} COMMAND ${PLIMO_COMMAND} -E touch ${o}
    COMMENT "${c}")
  list(APPEND outs ${o})
endforeach()
add_custom_target(opts ALL DEPENDS ${outs})
EOF
for color in ON OFF; do
  rm -rf opts/build && mkdir opts/build
  (cd opts/build && "$plimo" -DPLIMO_COLOR_MAKEFILE=$color ../src >configure.log 2>&1 &&
    make >out 2>&1) || fail "opts $color: $(cat opts/build/configure.log opts/build/out)"
  check "option comments, colour $color" "Scanning dependencies of target opts
[ 20%] --progress-dir=x
[ 40%] --progress-num=3
[ 60%] --bold
[ 80%] --
[100%] -n
[100%] Built target opts" "$(without_directory_lines opts/build/out)"
  [ -e opts/build/x ] && fail "opts $color: a comment moved the progress"
done

# Above 100 actions the marks are percentages, each given once; only the
# actions with a mark have a line, and the others report none.
tree big 3 247
check "big a" "PLIMO_PROGRESS_3 = 1" "$(progress big a)"
(cd big/build && make >out 2>&1) || fail "big: make"
check "big build" "Scanning dependencies of target a
[  0%] a 1
[  0%] a 2
[  1%] a 3
[  1%] Built target a
Scanning dependencies of target b
[  1%] b 1
[  2%] b 2" "$(without_directory_lines big/build/out | head -n 8)"
check "big end" "[100%] b 247
[100%] Built target b" "$(without_directory_lines big/build/out | tail -n 2)"
check "big marks" 100 "$(cat big/build/PlimoFiles/progress.marks)"
check "big b marks" 99 "$(grep -c '= [0-9]' big/build/PlimoFiles/b.dir/progress.make)"
check "big b last" "PLIMO_PROGRESS_247 = 100" \
  "$(grep -v '^$' big/build/PlimoFiles/b.dir/progress.make | tail -n 1)"

# Rule messages off: no progress files, no progress commands, no echo of
# comments or built targets.
tree quiet 1 1 "set_property(GLOBAL PROPERTY RULE_MESSAGES OFF)"
[ -e quiet/build/PlimoFiles/a.dir/progress.make ] && fail "quiet: progress.make"
[ -e quiet/build/PlimoFiles/progress.marks ] && fail "quiet: progress.marks"
grep -q progress quiet/build/PlimoFiles/Makefile2 quiet/build/PlimoFiles/a.dir/build.make &&
  fail "quiet: progress commands"
check "quiet rule" "# Build rule for subdir invocation for target.
PlimoFiles/a.dir/rule: plimo_check_build_system
	\$(MAKE) -f PlimoFiles/Makefile2 PlimoFiles/a.dir/all" \
  "$(sed -n '/^# Build rule for subdir.*/,/^$/p' quiet/build/PlimoFiles/Makefile2 | head -n 3)"
(cd quiet/build && make >out 2>&1) || fail "quiet: make"
check "quiet build" "Scanning dependencies of target a
Scanning dependencies of target b" "$(without_directory_lines quiet/build/out)"

# A PLIMO_RULE_MESSAGES cache entry sets the property the project leaves
# unset, and counts as used; a project's own setting wins.
tree cached 1 1
tree own 1 1 "set_property(GLOBAL PROPERTY RULE_MESSAGES ON)"
for dir in cached own; do
  rm -rf $dir/build && mkdir $dir/build
  (cd $dir/build && "$plimo" -DPLIMO_RULE_MESSAGES=OFF ../src >configure.log 2>&1) ||
    fail "$dir: -DPLIMO_RULE_MESSAGES=OFF: $(cat $dir/build/configure.log)"
done
grep -q 'was not used' cached/build/configure.log &&
  fail "cached: $(cat cached/build/configure.log)"
[ -e cached/build/PlimoFiles/a.dir/progress.make ] && fail "cached: progress.make"
(cd cached/build && make >out 2>&1) || fail "cached: make"
check "cached build" "Scanning dependencies of target a
Scanning dependencies of target b" "$(without_directory_lines cached/build/out)"
[ -s own/build/PlimoFiles/a.dir/progress.make ] || fail "own: no progress.make"
exit 0
