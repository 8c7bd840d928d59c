# The core library's folders are layers, lowest first; an include names its
# folder and never reaches a higher layer except through the headers listed
# here.
TOP=$(cd "$SRC/../.." && pwd)
LAYERS="ostra System Documentation Language Driver Model Commands Generators"

# ORDER LAYERS: keep in step with CORE_LAYERS in the Makefile.
# Upward includes the design calls for: "from-layer to-layer/header".
ALLOWED="
Documentation Driver/plimo.h
Language Driver/plimo.h
Language Driver/plCacheManager.h
Language Driver/plPropertyMap.h
Language Model/plTarget.h
Language Model/plSourceFile.h
Language Model/plSourceGroup.h
Language Model/plTest.h
Language Generators/plGlobalGenerator.h
Language Generators/plLocalGenerator.h
Language Generators/plInstallGenerator.h
Language Generators/plTestGenerator.h
Driver Model/plSourceFile.h
Driver Model/plTarget.h
Driver Model/plTest.h
Model Generators/plGlobalGenerator.h
Model Generators/plLocalGenerator.h
Model Generators/plComputeLinkInformation.h
Commands Generators/plGlobalGenerator.h
Commands Generators/plLocalGenerator.h
Commands Generators/plTestGenerator.h
Commands Generators/plMakeDepend.h
Commands Generators/plDependInformation.h
Commands Generators/plInstallDirectoryGenerator.h
Commands Generators/plExportBuildFileGenerator.h
Commands Generators/plInstallExportGenerator.h
Commands Generators/plInstallFilesGenerator.h
Commands Generators/plInstallScriptGenerator.h
Commands Generators/plInstallTargetGenerator.h
Commands Generators/plScriptGenerator.h
Driver Commands/plCommands.h
Driver Commands/plBootstrapCommands.h
Driver Generators/plGlobalGenerator.h
Driver Generators/plLocalGenerator.h
Driver Generators/plGraphVizWriter.h
Driver Generators/plGlobalUnixMakefileGenerator3.h
Driver Generators/plDependsFortran.h
Driver Generators/plExternalMakefileProjectGenerator.h
Driver Generators/plExtraCodeBlocksGenerator.h
Driver Generators/plExtraEclipseCDT4Generator.h
Driver Generators/plGlobalKdevelopGenerator.h
"

rank() {
  n=0
  for l in $LAYERS; do
    [ "$l" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
  echo -1
}

status=0
for layer in $LAYERS; do
  r=$(rank "$layer")
  for f in "$TOP/Source/$layer"/*.h "$TOP/Source/$layer"/*.cxx; do
    [ -f "$f" ] || continue
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f" | while read -r inc; do
      case $inc in
        */*) dir=${inc%%/*} ;;
        *) [ "$layer" = ostra ] && continue
           echo "Source/$layer/${f##*/}: include without a folder: $inc"
           echo fail >>"$WORK/status"; continue ;;
      esac
      ir=$(rank "$dir")
      [ "$ir" -gt "$r" ] || continue
      printf '%s\n' "$ALLOWED" | grep -qx "$layer $inc" && continue
      echo "Source/$layer/${f##*/}: includes a higher layer: $inc"
      echo fail >>"$WORK/status"
    done
  done
done
[ -f "$WORK/status" ] && status=1
exit $status
