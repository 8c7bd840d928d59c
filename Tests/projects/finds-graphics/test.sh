# The search modules of the scene graph, 3D, widgets, physics, images,
# files and sound, on the real packages: the project finds each, builds a
# program against what it found and runs it.  Then under an empty root:
# nothing found, every cache entry NOTFOUND, both found variables FALSE,
# and an error only where the project requires the package.
. "$SRC/../../lib/project.sh"

project_configure
value() { sed -n "s/^$1=//p" found.txt; }
lib=/usr/lib/$(gcc -print-multiarch)
osg="osgDB osgUtil osgViewer osgGA osgText osgSim osgFX osgParticle osgShadow osgTerrain osgManipulator osgWidget osgAnimation osgVolume osgPresentation"
check "found lines" "OpenSceneGraph OpenThreads osg $osg Coin3D Motif Bullet DevIL PhysFS SDL_sound" \
  "$(found_names)"
for var in OPENSCENEGRAPH_FOUND OpenSceneGraph_FOUND OPENTHREADS_FOUND \
    OpenThreads_FOUND OSG_FOUND osg_FOUND COIN3D_FOUND Coin3D_FOUND MOTIF_FOUND \
    Motif_FOUND BULLET_FOUND Bullet_FOUND DEVIL_FOUND DevIL_FOUND IL_FOUND \
    PHYSFS_FOUND PhysFS_FOUND SDL_SOUND_FOUND SDL_sound_FOUND; do
  check "$var" TRUE "$(value $var)"
done

# Each library of OpenSceneGraph: found in both spellings by its module,
# beside its own headers, with the version the package's pkg-config gives.
check "osg modules found" "$(for l in $osg; do printf 'TRUE TRUE;'; done | sed 's/;$//')" \
  "$(value osg_found)"
for l in osg $osg; do
  u=$(echo $l | tr a-z A-Z)
  check "$l" "/usr/include $lib/lib$l.so" "$(value ${u}_INCLUDE_DIR) $(value ${u}_LIBRARY)"
done
check "openthreads" "/usr/include $lib/libOpenThreads.so $(pkg-config --modversion openthreads)" \
  "$(value OPENTHREADS_INCLUDE_DIR) $(value OPENTHREADS_LIBRARY) $(value OPENTHREADS_VERSION_STRING)"
check "openscenegraph" "/usr/include $lib/libosgDB.so;$lib/libosgUtil.so;$lib/libosgViewer.so;$lib/libosg.so;$lib/libOpenThreads.so $(pkg-config --modversion openscenegraph)" \
  "$(value OPENSCENEGRAPH_INCLUDE_DIRS) $(value OPENSCENEGRAPH_LIBRARIES) $(value OPENSCENEGRAPH_VERSION)"

check "coin" "/usr/include $lib/libCoin.so" "$(value COIN3D_INCLUDE_DIRS) $(value COIN3D_LIBRARIES)"
check "motif" "/usr/include $lib/libXm.so" "$(value MOTIF_INCLUDE_DIR) $(value MOTIF_LIBRARIES)"
check "bullet" "/usr/include/bullet $(pkg-config --libs-only-l bullet | sed "s|-l\([^ ]*\) *|$lib/lib\1.so;|g; s/;$//")" \
  "$(value BULLET_INCLUDE_DIRS) $(value BULLET_LIBRARIES)"
check "bullet entries" "$(value BULLET_LIBRARIES)" \
  "$(value BULLET_SOFTBODY_LIBRARY);$(value BULLET_DYNAMICS_LIBRARY);$(value BULLET_COLLISION_LIBRARY);$(value BULLET_MATH_LIBRARY)"
check "devil" "/usr/include $lib/libIL.so $lib/libILU.so $lib/libILUT.so" \
  "$(value IL_INCLUDE_DIR) $(value IL_LIBRARIES) $(value ILU_LIBRARIES) $(value ILUT_LIBRARIES)"
check "physfs" "/usr/include $lib/libphysfs.so $(pkg-config --modversion physfs)" \
  "$(value PHYSFS_INCLUDE_DIR) $(value PHYSFS_LIBRARY) $(value PHYSFS_VERSION_STRING)"
check "sdl_sound" "/usr/include/SDL $lib/libSDL_sound.so" \
  "$(value SDL_SOUND_INCLUDE_DIR) $(value SDL_SOUND_LIBRARY)"
check "sdl_sound lists" "$(value SDL_SOUND_LIBRARY);$(value SDL_LIBRARY) /usr/include/SDL" \
  "$(value SDL_SOUND_LIBRARIES) $(value SDL_SOUND_INCLUDE_DIRS)"

# Each program reports the version of the library it runs with.
project_make -j4
check scene "osg $(value OPENSCENEGRAPH_VERSION) children 1
OpenSceneGraph DB (Data Base) Library OpenSceneGraph Util (Utility) Library OpenSceneGraph Viewer Library" "$(./scene)"
check libraries "10 $(for l in FX GA Manipulator Particle Shadow Sim Terrain Text Volume Widget; do printf 'OpenSceneGraph %s' $l; done)" \
  "$(./libraries | wc -l) $(./libraries | sed 's/ (.*)//; s/ Library$//' | tr -d '\n')"
check coin "coin SIM Coin $(value COIN3D_VERSION_STRING) children 1" "$(./coin)"
check motif "motif $(value MOTIF_VERSION_STRING) text" "$(./motif)"
check bullet "bullet $(pkg-config --modversion bullet | tr -d .) fell yes" "$(./bullet)"
check devil "devil 178 178 178 4x6" "$(./devil)"
check physfs "physfs $(value PHYSFS_VERSION_STRING) mounted" "$(./physfs)"
check sound "sound $(value SDL_SOUND_VERSION_STRING) wav 1" "$(SDL_AUDIODRIVER=dummy ./sound 2>/dev/null)"

# A library chosen in the cache is kept, and programs link it.
mkdir "$WORK/chosen" && cp "$lib/libphysfs.so" "$WORK/chosen/" || exit 1
"$PLIMO_BIN/plimo" -DPHYSFS_LIBRARY="$WORK/chosen/libphysfs.so" . >chosen.log 2>&1 ||
  fail "chosen: $(cat chosen.log)"
check "chosen library" "$WORK/chosen/libphysfs.so $WORK/chosen/libphysfs.so" \
  "$(value PHYSFS_LIBRARY) $(value PHYSFS_LIBRARIES)"
project_make physfs VERBOSE=1
grep -q " -o physfs .*$WORK/chosen/libphysfs.so" make.log || fail "chosen: $(cat make.log)"

# A component that is no library of OpenSceneGraph is a part not found.
"$PLIMO_BIN/plimo" -DBAD_COMPONENT=1 . >bad.log 2>&1 || fail "bad component: $(cat bad.log)"
check "bad component" "-- OpenSceneGraph has no component osgNothing (its components: osg, OpenThreads, $(echo $osg | sed 's/ /, /g'))
-- Could not find OpenSceneGraph (missing: OpenSceneGraph_osgNothing_FOUND)
-- bad component FALSE FALSE" "$(grep -e 'osgNothing' -e '^-- bad' bad.log)"

# OSG_DIR names the prefix of the libraries; OSGTEXT_DIR, one library's
# own, comes first.
mkdir -p "$WORK/osg/include/OpenThreads" "$WORK/osg/include/osgDB" \
  "$WORK/osg/lib" "$WORK/text/include/osgText" "$WORK/text/lib" || exit 1
: >"$WORK/osg/include/OpenThreads/Thread"
printf '#define OPENTHREADS_MAJOR_VERSION 9\n#define OPENTHREADS_MINOR_VERSION 8\n#define OPENTHREADS_PATCH_VERSION 7\n' \
  >"$WORK/osg/include/OpenThreads/Version"
: >"$WORK/osg/include/osgDB/Export"
: >"$WORK/text/include/osgText/Export"
for l in osg/lib/libOpenThreads osg/lib/libosgDB osg/lib/libosgText text/lib/libosgText; do
  ar rc "$WORK/$l.a"
done
OSG_DIR=$WORK/osg OSGTEXT_DIR=$WORK/text project_configure_dir "$SRC" prefix -DCASE=prefix
check "prefix" "OPENTHREADS_INCLUDE_DIR=$WORK/osg/include
OPENTHREADS_LIBRARY=$WORK/osg/lib/libOpenThreads.a
OPENTHREADS_VERSION_STRING=9.8.7
OSGDB_INCLUDE_DIR=$WORK/osg/include
OSGDB_LIBRARY=$WORK/osg/lib/libosgDB.a
OSGTEXT_INCLUDE_DIR=$WORK/text/include
OSGTEXT_LIBRARY=$WORK/text/lib/libosgText.a" "$(cat found.txt)"

# Nothing under an empty root.
mkdir "$WORK/empty"
project_configure_dir "$SRC" absent -DCASE=absent -DEMPTY_ROOT="$WORK/empty"
grep -q 'Plimo \(Error\|Warning\)' configure.log && fail "absent: $(cat configure.log)"
for m in OpenThreads osg $osg OpenSceneGraph Coin3D Motif Bullet DevIL PhysFS SDL_sound; do
  grep -qx "$m FALSE FALSE" found.txt || fail "absent: $m: $(grep "^$m " found.txt)"
  grep -q "^-- Could not find $m (missing: " configure.log || fail "absent: no message for $m"
done
check_absent found.txt
grep -qx 'entry OSGDB_LIBRARY OSGDB_LIBRARY-NOTFOUND' found.txt || fail "absent: $(cat found.txt)"
check "absent messages" 1 "$(grep -c 'Could not find OpenSceneGraph' configure.log)"
"$PLIMO_BIN/plimo" -DREQUIRE=1 . >required.log 2>&1 && fail "required: $(cat required.log)"
tr '\n' ' ' <required.log | tr -s ' ' |
  grep -q "Plimo Error at [^ ]*/FindPackageHandleStandardArgs.plimo:[0-9]* (message): Could not find OpenSceneGraph (missing: OSG_LIBRARY OSG_INCLUDE_DIR OSGDB_LIBRARY OSGDB_INCLUDE_DIR OPENTHREADS_LIBRARY OPENTHREADS_INCLUDE_DIR)" ||
  fail "required: $(cat required.log)"
exit 0
