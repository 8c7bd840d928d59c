# plimo -E plimo_depends with a generator name that is not registered.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

mkdir src
for form in "src src bld bld/sub bld/sub/DependInfo.plimo --color=" \
            "src src bld bld/sub bld/sub/DependInfo.plimo" \
            "src src info.plimo" "src src info.plimo extra"; do
  # shellcheck disable=SC2086
  "$P" -E plimo_depends "No Such Generator" $form >out 2>err; rc=$?
  [ $rc = 1 ] || fail "'$form': exit $rc"
  [ -s out ] || [ -s err ] && fail "'$form' printed: $(cat out err)"
  [ -e bld ] && fail "'$form' created the build directory"
done
exit 0
