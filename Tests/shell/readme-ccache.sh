# README.md's "Building across machines, and caching compiles": ccache in
# RULE_LAUNCH_COMPILE, and a second build tree of the example.  It hits
# the cache for a compile that does not depend on the tree's place; the
# example's hello.c includes config.h of the build tree, and a -g compile
# hashes its working folder, unless CCACHE_BASEDIR and CCACHE_NOHASHDIR
# (or hash_dir = false) take them away.
fail() { echo "FAIL: $*"; exit 1; }
command -v ccache >/dev/null 2>&1 || { echo "SKIP: no ccache"; exit 77; }
. "$SRC/../lib/readme.sh"
export PATH="$PLIMO_BIN:$PATH" CCACHE_DIR="$WORK/cache"
unset CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_PREFIX CCACHE_DISABLE
cp -R "$(dirname "$readme")/Example" src &&
  echo 'set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE ccache)' >>src/PlimoLists.txt ||
  exit 1

# tree TYPE NAME SETTINGS...: builds the example into NAME with the build
# type and the settings in the environment; prints the hits of ccache.
tree() {
  _type=$1 _name=$2
  shift 2
  mkdir "$_name" &&
    (cd "$_name" && plimo -D PLIMO_BUILD_TYPE="$_type" ../src && env "$@" make) \
      >"$_name.log" 2>&1 || fail "$_type $*: $(cat "$_name.log")"
  ccache --print-stats | awk '$1 ~ /_cache_hit$/ && $1 !~ /^(local|remote)/ { n += $2 } END { print n + 0 }'
}

# build type | settings | ccache.conf | objects of the second tree from
# the cache, of three.
while IFS='|' read -r type settings conf hits; do
  rm -rf one two cache && mkdir cache || exit 1
  printf '%s\n' $conf >cache/ccache.conf
  tree "$type" one $settings >/dev/null
  ccache -z >/dev/null
  got=$(tree "$type" two $settings)
  [ "$got" = "$hits" ] || fail "[$type] $settings $conf: $got hits, not $hits"
done <<TABLE
|||2
Debug|||0
|CCACHE_BASEDIR=$WORK||3
Debug|CCACHE_NOHASHDIR=1||2
Debug|CCACHE_BASEDIR=$WORK CCACHE_NOHASHDIR=1||3
RelWithDebInfo|CCACHE_BASEDIR=$WORK CCACHE_NOHASHDIR=1||3
Debug|CCACHE_BASEDIR=$WORK|hash_dir=false|3
TABLE
said 'export CCACHE_BASEDIR=$HOME CCACHE_NOHASHDIR=1' '`hash_dir = false` in `ccache.conf`' \
  'in the build types `Debug` and `RelWithDebInfo`' 'as the example'"'"'s `config.h`'

# The object of the second tree names the first tree's folder.
command -v readelf >/dev/null 2>&1 || exit 0
readelf --debug-dump=info two/PlimoFiles/greet.dir/greet.c.o |
  grep -q "DW_AT_comp_dir.*: $WORK/one\$" ||
  fail "the debug information names: $(readelf --debug-dump=info two/PlimoFiles/greet.dir/greet.c.o | grep comp_dir)"
said 'names the folder of the tree that compiled it first'
exit 0
