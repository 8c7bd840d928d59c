# FortranCInterface in a project of C, C++ and Fortran: the names gfortran
# gives global and module subroutines, read from a library it built with
# the project's flags, the header of mangling macros a C program calls
# Fortran through, and the checks that the compilers build together.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
command -v gfortran >/dev/null || { echo "SKIP: gfortran is not installed"; exit 77; }

# results SUFFIX SUFFIX_WITH_UNDERSCORES: what gfortran's names give.
results() {
  sed -n 's/^-- FortranCInterface_//p' configure.log >results.got
  printf '%s\n' "GLOBAL_FOUND=[TRUE]" "MODULE_FOUND=[TRUE]" "GLOBAL_PREFIX=[]" \
    "GLOBAL_SUFFIX=[$1]" "GLOBAL_CASE=[LOWER]" "GLOBAL__PREFIX=[]" \
    "GLOBAL__SUFFIX=[$2]" "GLOBAL__CASE=[LOWER]" "MODULE_PREFIX=[__]" \
    "MODULE_MIDDLE=[_MOD_]" "MODULE_SUFFIX=[]" "MODULE_CASE=[LOWER]" \
    "MODULE__PREFIX=[__]" "MODULE__MIDDLE=[_MOD_]" "MODULE__SUFFIX=[]" \
    "MODULE__CASE=[LOWER]" "VERIFIED_C=[1]" "VERIFIED_CXX=[1]" >results.want
  diff results.want results.got || fail "the results differ"
}

project_configure
results _ _
expect_in configure.log "-- Detecting the Fortran/C interface - found GLOBAL and MODULE mangling"
expect_in configure.log "-- Verifying the Fortran/CXX compiler compatibility - success"
expect_in FC.h "#define FC_GLOBAL_(name,NAME) name##_"
expect_in FC.h "#define FC_MODULE(mod_name,name, mod_NAME,NAME) __##mod_name##_MOD_##name"
expect_in FC.h "#define f_add_one FC_GLOBAL_(add_one,ADD_ONE)"
expect_in FC.h "#define f_stats_mean FC_MODULE(stats,mean, STATS,MEAN)"
project_make
[ "$(./mixed)" = "41 22" ] || fail "mixed: $(./mixed)"
# Once per build tree; an unchanged header is left alone.
touch -d '2001-01-01' FC.h
"$PLIMO_BIN/plimo" . >configure.log 2>&1 || fail "again: $(cat configure.log)"
expect_not_in configure.log "Detecting"
expect_not_in configure.log "Verifying"
[ "$(stat -c %Y FC.h)" = "$(date -d 2001-01-01 +%s)" ] || fail "FC.h was written again"

# The flags are those of the project: a second underscore for names that
# hold one.
project_configure_dir "$SRC" second -DPLIMO_Fortran_FLAGS=-fsecond-underscore
results _ __
expect_in FC.h "#define FC_GLOBAL_(name,NAME) name##__"
project_make
[ "$(./mixed)" = "41 22" ] || fail "mixed with second underscores: $(./mixed)"

# A symbol that is no name stops configuring; so does a project without
# Fortran.
"$PLIMO_BIN/plimo" -DMORE_SYMBOLS=a:b:c . >configure.log 2>&1 && fail "took a:b:c"
expect_in configure.log 'FortranCInterface_HEADER: "a:b:c" is neither a name nor'
cd "$WORK" || exit 1
printf 'include(FortranCInterface)\n' >none.plimo
"$PLIMO_BIN/plimo" -P none.plimo >none.log 2>&1 && fail "no Fortran, no error"
expect_in none.log "FortranCInterface needs the Fortran language: enable it with"
exit 0
