# get_property on the variable scope sees the documented variables.
plimo=$PLIMO_BIN/plimo
cat >gp.plimo <<'SCRIPT'
foreach(name PLIMO_CURRENT_SOURCE_DIR PLIMO_MATCH_0 PLIMO_C_COMPILER NOT_A_PLIMO_VARIABLE)
  get_property(defined VARIABLE PROPERTY ${name} DEFINED)
  get_property(brief VARIABLE PROPERTY ${name} BRIEF_DOCS)
  message("${name}: ${defined} [${brief}]")
endforeach()
SCRIPT
out=$("$plimo" -P gp.plimo 2>&1)
expected="PLIMO_CURRENT_SOURCE_DIR: 1 [The path to the source directory currently being processed.]
PLIMO_MATCH_0: 1 []
PLIMO_C_COMPILER: 0 [NOTFOUND]
NOT_A_PLIMO_VARIABLE: 0 [NOTFOUND]"
[ "$out" = "$expected" ] || { printf -- '--- expected\n%s\n--- got\n%s\n' "$expected" "$out"; exit 1; }
