# The environment variables that name where a package was installed: for
# each search module that reads one, a package made of empty files under a
# prefix of its own is found there first, before the system's copy (most
# of these packages are installed here too), and a program links the
# OpenAL of its prefix.  The names shared by a family of modules (SDLDIR,
# OSG_DIR, OSGDIR) steer every module of it.
. "$SRC/../../lib/project.sh"

printf 'const char* alGetString(int p) { return p == 0xB002 ? "fake OpenAL 0.1" : "?"; }\n' >al.c
gcc -shared -fPIC -o "$WORK/libopenal.so" al.c || fail "gcc"
: >empty.c
gcc -shared -fPIC -o "$WORK/empty.so" empty.c || fail "gcc"

# The rows: <run> <module> <variable> <entry>=<dir>:<file>...  Each file is
# made under the prefix $WORK/<run>-<variable>: a library (lib*.so) from an
# empty one, any other file empty.  A library entry must hold <dir>/<file>
# of the prefix, any other entry <dir>.
table() {
  cat <<'ROWS'
1 OpenAL OPENALDIR OPENAL_INCLUDE_DIR=include/AL:al.h OPENAL_LIBRARY=lib64:libopenal.so
1 PhysFS PHYSFSDIR PHYSFS_INCLUDE_DIR=include:physfs.h PHYSFS_LIBRARY=lib:libphysfs.so
1 GDAL GDAL_DIR GDAL_INCLUDE_DIR=include/gdal:gdal.h GDAL_LIBRARY=lib:libgdal.so
1 Freetype FREETYPE_DIR FREETYPE_INCLUDE_DIR_ft2build=include/freetype2:ft2build.h FREETYPE_INCLUDE_DIR_freetype2=include/freetype2:freetype/config/ftheader.h FREETYPE_LIBRARY=lib:libfreetype.so
1 GIF GIF_DIR GIF_INCLUDE_DIR=include:gif_lib.h GIF_LIBRARY=lib:libgif.so
1 Lua51 LUA_DIR LUA_INCLUDE_DIR=include/lua5.1:lua.h LUA_LIBRARY=lib:liblua5.1.so
1 SDL SDLDIR SDL_INCLUDE_DIR=include/SDL:SDL.h SDL_CORE_LIBRARY=lib:libSDL.so
1 SDL_image SDLIMAGEDIR SDLIMAGE_INCLUDE_DIR=include/SDL:SDL_image.h SDLIMAGE_LIBRARY=lib:libSDL_image.so
1 SDL_mixer SDLMIXERDIR SDLMIXER_INCLUDE_DIR=include/SDL:SDL_mixer.h SDLMIXER_LIBRARY=lib:libSDL_mixer.so
1 SDL_net SDLNETDIR SDLNET_INCLUDE_DIR=include/SDL:SDL_net.h SDLNET_LIBRARY=lib:libSDL_net.so
1 SDL_ttf SDLTTFDIR SDLTTF_INCLUDE_DIR=include/SDL:SDL_ttf.h SDLTTF_LIBRARY=lib:libSDL_ttf.so
1 SDL_sound SDLSOUNDDIR SDL_SOUND_INCLUDE_DIR=include/SDL:SDL_sound.h SDL_SOUND_LIBRARY=lib:libSDL_sound.so
1 Coin3D COIN3DDIR COIN3D_INCLUDE_DIRS=include:Inventor/So.h COIN3D_LIBRARIES=lib:libCoin.so
1 DCMTK DCMTK_DIR DCMTK_INCLUDE_DIR=include:dcmtk/config/osconfig.h DCMTK_dcmdata_LIBRARY=lib:libdcmdata.so DCMTK_oflog_LIBRARY=lib:liboflog.so DCMTK_ofstd_LIBRARY=lib:libofstd.so
1 FLTK FLTK_DIR FLTK_INCLUDE_DIR=include:FL/Fl.H FLTK_BASE_LIBRARY=lib:libfltk.so
1 Boost BOOSTROOT Boost_INCLUDE_DIR=include:boost/config.hpp Boost_SYSTEM_LIBRARY=lib:libboost_system.so
1 OpenThreads OPENTHREADS_DIR OPENTHREADS_INCLUDE_DIR=include:OpenThreads/Thread OPENTHREADS_LIBRARY=lib:libOpenThreads.so
ROWS
  for lib in osg osgDB osgUtil osgViewer osgGA osgText osgSim osgFX \
      osgParticle osgShadow osgTerrain osgManipulator osgWidget osgAnimation \
      osgVolume osgPresentation; do
    up=$(echo $lib | tr a-z A-Z)
    osg="$lib ${up}_INCLUDE_DIR=include:$lib/Export ${up}_LIBRARY=lib:lib$lib.so"
    echo "1 $lib ${up}_DIR ${osg#* }"
    echo "2 $osg" | sed "s/ / OSG_DIR /2"
    echo "3 $osg" | sed "s/ / OSGDIR /2"
  done
  echo "2 OpenThreads OSG_DIR OPENTHREADS_INCLUDE_DIR=include:OpenThreads/Thread OPENTHREADS_LIBRARY=lib:libOpenThreads.so"
  echo "3 OpenThreads OSGDIR OPENTHREADS_INCLUDE_DIR=include:OpenThreads/Thread OPENTHREADS_LIBRARY=lib:libOpenThreads.so"
  for tag in IMAGE:image MIXER:mixer NET:net TTF:ttf; do
    echo "2 SDL_${tag#*:} SDLDIR SDL${tag%:*}_INCLUDE_DIR=include/SDL:SDL_${tag#*:}.h SDL${tag%:*}_LIBRARY=lib:libSDL_${tag#*:}.so"
  done
  echo "2 SDL SDLDIR SDL_INCLUDE_DIR=include/SDL:SDL.h SDL_CORE_LIBRARY=lib:libSDL.so"
  echo "2 SDL_sound SDLDIR SDL_SOUND_INCLUDE_DIR=include/SDL:SDL_sound.h SDL_SOUND_LIBRARY=lib:libSDL_sound.so"
  echo "2 Coin3D COINDIR COIN3D_INCLUDE_DIRS=include:Inventor/So.h COIN3D_LIBRARIES=lib:libCoin.so"
  echo "2 Boost BOOST_ROOT Boost_INCLUDE_DIR=include:boost/config.hpp Boost_SYSTEM_LIBRARY=lib64:libboost_system.so"
}

# Only the variables of the rows name prefixes.
for var in $(env | sed -n 's/^\([A-Za-z0-9_]*_ROOT\)=.*/\1/p') \
    $(table | cut -d' ' -f3 | sort -u); do
  unset "$var"
done

for run in 1 2 3; do
  modules= entries= vars= expected=
  while read -r _ module var cells; do
    prefix=$WORK/$run-$var
    modules="$modules;$module"
    vars="$vars $var=$prefix"
    for cell in $cells; do
      entry=${cell%%=*} dir=${cell#*=} file=${dir#*:} dir=${dir%%:*}
      mkdir -p "$(dirname "$prefix/$dir/$file")"
      case $file in
        lib*.so) cp "$WORK/empty.so" "$prefix/$dir/$file"; value=$prefix/$dir/$file ;;
        *) : >"$prefix/$dir/$file"; value=$prefix/$dir ;;
      esac
      entries="$entries;$entry"
      expected="$expected$entry=$value
"
    done
  done <<EOF_ROWS
$(table | grep "^$run ")
EOF_ROWS
  [ $run = 1 ] && cp "$WORK/libopenal.so" "$WORK/1-OPENALDIR/lib64/" &&
    printf '#define AL_VERSION 0xB002\nconst char* alGetString(int);\n' >"$WORK/1-OPENALDIR/include/AL/al.h"
  mkdir "$WORK/build$run" && cd "$WORK/build$run" || exit 1
  env $vars "$PLIMO_BIN/plimo" -DMODULES="${modules#;}" -DENTRIES="${entries#;}" \
    "$SRC" >configure.log 2>&1 || fail "configure $run: $(cat configure.log)"
  check "run $run" "$(printf %s "$expected" | sort)" "$(sort found.txt)"
  cd "$WORK" || exit 1
done

# The program links the OpenAL of OPENALDIR, not the system's.
cd "$WORK/build1" || exit 1
project_make
check "play" "fake OpenAL 0.1" "$(./play)"
exit 0
