# The older names that search modules set beside the current ones: a
# custom command runs "${PERL}" as curl's build does, and each older name
# holds what its current name holds.
. "$SRC/../../lib/project.sh"

project_configure
value() { sed -n "s/^$1=//p" found.txt; }
# Both names hold one value, a found one but for dot, which may be missing.
for name in PERL DOXYGEN GNUPLOT CURSES_INCLUDE_PATH IMAGEMAGICK_BINARY_PATH DOT; do
  pair=$(value $name)
  [ -n "${pair%%|*}" ] && [ "${pair%%|*}" = "${pair#*|}" ] || fail "$name: [${pair%%|*}] beside [${pair#*|}]"
done
check "DOT" "$(command -v dot || echo DOXYGEN_DOT_EXECUTABLE-NOTFOUND)" "$(value DOT | sed 's/|.*//')"
check "PERL" "$(command -v perl)" "$(value PERL | sed 's/|.*//')"
dir=$(value IMAGEMAGICK_BINARY_PATH | sed 's/|.*//')
for program in convert mogrify import montage composite; do
  check "$program" "$dir/$program" "$(value $(echo $program | tr a-z A-Z))"
done

project_make
check "help" "usage: help [options]
  -h  this text" "$(./help)"
exit 0
