# Module help of plimo with a module path given by -D.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
mkdir mods other
cat >mods/FindFrob.plimo <<'MODULE'
# - Find the frobnicator.
#
# Sets FROB_FOUND
# when found.
#  include(FindFrob)

set(FROB_FOUND 1)
MODULE
printf 'set(A 1)\n' >mods/Quiet.plimo
printf '# - Hidden by the first directory.\n' >other/FindFrob.plimo
printf '# - Another one.\n' >other/Zed.plimo

out=$("$plimo" --help-module FindFrob "-DPLIMO_MODULE_PATH=$WORK/mods;$WORK/other" 2>/dev/null) ||
  fail "--help-module: exit $?"
check "--help-module" "plimo version 2.8.4
  FindFrob
       Find the frobnicator.

       

       Sets FROB_FOUND when found.

         include(FindFrob)



       Defined in: $WORK/mods/FindFrob.plimo" "$out"

out=$("$plimo" "-DPLIMO_MODULE_PATH=$WORK/mods;$WORK/other" --help-module-list 2>/dev/null) ||
  fail "--help-module-list: exit $?"
check "module list" "plimo version 2.8.4
FindFrob
Zed" "$(printf '%s\n' "$out" | head -n 3)"

out=$("$plimo" "-DPLIMO_MODULE_PATH=$WORK/mods" --help-module Quiet 2>/dev/null)
[ $? = 1 ] || fail "undocumented module: not 1"
check "undocumented module" "plimo version 2.8.4
Argument \"Quiet\" to --help-module is not a Plimo module.  Use --help-module-list to see all modules." "$out"

# Without the module path only the standard modules are known.
out=$("$plimo" --help-module FindFrob 2>/dev/null)
[ $? = 1 ] || fail "no module path: not 1"
"$plimo" "-DPLIMO_MODULE_PATH=$WORK/mods" --help-custom-modules >custom 2>/dev/null ||
  fail "--help-custom-modules: exit $?"
grep -qx '  FindFrob' custom || fail "custom reference: no FindFrob"
grep -qx 'Custom Plimo Modules' custom || fail "custom reference: no section"
# The standard modules are listed and print their blocks; the internal
# helper of the checks is not listed.
"$plimo" --help-module-list >list 2>/dev/null || fail "standard module list: exit $?"
for m in CheckCCompilerFlag CheckCSourceCompiles CheckCSourceRuns \
  CheckCXXCompilerFlag CheckCXXSourceCompiles CheckCXXSourceRuns \
  CheckCXXSymbolExists CheckFunctionExists CheckIncludeFile CheckIncludeFileCXX \
  CheckIncludeFiles CheckLibraryExists CheckStructHasMember CheckSymbolExists \
  CheckTypeSize CheckVariableExists FindThreads GNUInstallDirs \
  PlimoDependentOption PlimoParseArguments TestBigEndian \
  CheckPrototypeExists CheckFortranFunctionExists AddFileDependencies \
  FeatureSummary UseSWIG FindPackageMessage SelectLibraryConfigurations \
  InstallRequiredSystemLibraries FortranCInterface TestCXXAcceptsFlag \
  TestForSTDNamespace TestForSSTREAM TestForANSIForScope \
  TestForANSIStreamHeaders; do
  grep -qx "$m" list || fail "module list lacks $m"
done
grep -qx PlimoCheckTrial list && fail "the internal PlimoCheckTrial is listed"
# Each brief is a whole sentence on the first line of its file: a line
# after it starts a paragraph of its own, and a later line "# -..." would
# replace it.
for m in $(sed 1d list); do
  file=$("$plimo" --help-module "$m" 2>/dev/null | sed -n 's/^ *Defined in: //p')
  case $(sed -n 1p "$file") in
    *.) ;;
    *) fail "the brief of $m in $file is cut short: $(sed -n 1p "$file")" ;;
  esac
  later=$(sed -n '2,/^$/{/^# -/p}' "$file")
  [ -z "$later" ] || fail "a second brief line in $file: $later"
done
out=$("$plimo" --help-module CheckTypeSize 2>/dev/null) || fail "CheckTypeSize: exit $?"
check "CheckTypeSize" "plimo version 2.8.4
  CheckTypeSize
       Find the size of a C type.

         check_type_size(<type> <variable>)" "$(printf '%s\n' "$out" | head -n 5)"
case $out in
  *"PLIMO_EXTRA_INCLUDE_FILES"*"Defined in: "*/Modules/CheckTypeSize.plimo) ;;
  *) fail "CheckTypeSize block: $out" ;;
esac

# The modules that kesto reads are listed and document every variable that
# they, and the generator that reads them, read.
top=$SRC/../..
while read -r module source names; do
  grep -qx $module list || fail "module list lacks $module"
  "$plimo" --help-module $module >doc 2>/dev/null || fail "--help-module $module: exit $?"
  { sed '1,/^$/d' "$top/Modules/$module.plimo"
    grep -o '"[A-Z][A-Z0-9_]*"' "$top/Source/Kesto/$source" | tr -d '"'
  } | grep -oE "$names" | sort -u >used
  for v in $(cat used); do
    grep -qw "$v" doc || fail "$module does not document $v"
  done
done <<'KESTO'
KestoDeb plKestoDebGenerator.cxx (KESTO|PLIMO)_[A-Z0-9_]+
KestoRPM plKestoRPMGenerator.cxx KESTO_[A-Z0-9_]+|RPMBUILD_EXECUTABLE
KestoZIP plKestoNSISGeneratorComponents.cxx KESTO_(ZIP|UPLOAD)[A-Z0-9_]*|ZIP_EXECUTABLE
KESTO
# Search modules document every variable they set and every one of their
# own that their body names: a project runs each (with the components
# given, "-" for none) and lists the variables it added whose names begin
# with the module's prefixes; a component's name stands as <c> in the help,
# or upper-cased as <C>.
mkdir docproject
cat >docproject/PlimoLists.txt <<'EOF'
plimo_minimum_required(VERSION 2.8)
project(Doc C CXX)
string(REPLACE "," ";" components "${COMPONENTS}")
get_plimo_property(before VARIABLES)
find_package(${NAME} QUIET COMPONENTS ${components})
get_plimo_property(after VARIABLES)
list(REMOVE_ITEM after ${before})
string(REPLACE ";" "\n" after "${after}")
file(WRITE ${PLIMO_BINARY_DIR}/added.txt "${after}\n")
EOF
while read -r name components prefixes; do
  rm -rf docbuild && mkdir docbuild || exit 1
  (cd docbuild && "$plimo" -DNAME=$name "-DCOMPONENTS=${components#-}" ../docproject >log 2>&1) ||
    fail "$name: $(cat docbuild/log)"
  "$plimo" --help-module Find$name >doc.txt 2>/dev/null || fail "--help-module Find$name: exit $?"
  { grep -E "^($prefixes)" docbuild/added.txt
    sed '1,/^$/d' "$top/Modules/Find$name.plimo" |
      grep -oE "(^|[^A-Za-z0-9_])($prefixes)[A-Za-z0-9_+]*[\$]?" |
      sed 's/^[^A-Za-z]*//' | grep -v '[$]$'
  } | grep -v '_FIND_' | sort -u >names.txt
  for v in $(cat names.txt); do
    generic=$v
    for c in $(echo "$components" | tr , ' '); do
      C=$(printf '%s' "$c" | tr '[:lower:]' '[:upper:]')
      generic=$(printf '%s' "$generic" | sed "s/_${c}_/_<c>_/; s/_${C}_/_<C>_/")
    done
    grep -qF -- "$v" doc.txt || grep -qF -- "$generic" doc.txt ||
      fail "Find$name does not document $v"
  done
done <<'FINDS'
ImageMagick Magick++,MagickWand,convert ImageMagick_|IMAGEMAGICK_
wxWidgets core,base wxWidgets_|WXWIDGETS_
FLTK - FLTK_
Ruby - RUBY_|Ruby_
PostgreSQL - PostgreSQL_|POSTGRESQL_
SDL_image - SDLIMAGE|SDL_IMAGE_|SDL_image_
SDL_mixer - SDLMIXER|SDL_MIXER_|SDL_mixer_
SDL_net - SDLNET|SDL_NET_|SDL_net_
SDL_ttf - SDLTTF|SDL_TTF_|SDL_ttf_
PythonLibs - PYTHON|PythonLibs_
OpenSceneGraph osgDB,osgViewer OPENSCENEGRAPH_|OpenSceneGraph_
OpenThreads - OPENTHREADS_|OpenThreads_
Coin3D - COIN3D_|Coin3D_
Motif - MOTIF_|Motif_
Bullet - BULLET_|Bullet_
DevIL - DEVIL_|DevIL_|IL_|ILU_|ILUT_
PhysFS - PHYSFS_|PhysFS_
SDL_sound - SDL_SOUND_|SDL_sound_
GDAL - GDAL_
DCMTK - DCMTK_
Armadillo - ARMADILLO_|Armadillo_
ASPELL - ASPELL_
XMLRPC - XMLRPC_
Gnuplot - GNUPLOT_|Gnuplot_
osg - OSG_|osg_
osgDB - OSGDB_|osgDB_
osgUtil - OSGUTIL_|osgUtil_
osgViewer - OSGVIEWER_|osgViewer_
osgGA - OSGGA_|osgGA_
osgText - OSGTEXT_|osgText_
osgSim - OSGSIM_|osgSim_
osgFX - OSGFX_|osgFX_
osgParticle - OSGPARTICLE_|osgParticle_
osgShadow - OSGSHADOW_|osgShadow_
osgTerrain - OSGTERRAIN_|osgTerrain_
osgManipulator - OSGMANIPULATOR_|osgManipulator_
osgWidget - OSGWIDGET_|osgWidget_
osgAnimation - OSGANIMATION_|osgAnimation_
osgVolume - OSGVOLUME_|osgVolume_
osgPresentation - OSGPRESENTATION_|osgPresentation_
SDL - SDL_|SDLMAIN_
Boost system Boost_|BOOST_
GTK2 gtk,glade GTK2_
LATEX - LATEX|PDFLATEX|BIBTEX|MAKEINDEX|DVIP|PS2PDF
CxxTest - CXXTEST_|CxxTest_
Wget - WGET_|Wget_
CVS - CVS_
UnixCommands - BASH|CP|GZIP|MV|RM|TAR|UNIXCOMMANDS_|UnixCommands_
FINDS
exit 0
