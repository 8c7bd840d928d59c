# The search modules of sound, printing, secure connections, XSLT, Perl and
# Tcl on the real packages: the project finds each, builds a program
# against it and runs it; the program's report of its library must agree
# with what the module said, and both with the package's own tools.
. "$SRC/../../lib/project.sh"

project_configure
value() { sed -n "s/^$1=//p" found.txt; }
check "found lines" "ALSA OpenAL Cups GnuTLS LibXml2 LibXslt Perl PerlLibs TCL Tclsh TclStub" "$(found_names)"
lib=/usr/lib/$(gcc -print-multiarch)
for var in ALSA_FOUND OPENAL_FOUND OpenAL_FOUND CUPS_FOUND Cups_FOUND \
    GNUTLS_FOUND GnuTLS_FOUND LIBXSLT_FOUND LibXslt_FOUND PERLLIBS_FOUND \
    PerlLibs_FOUND TCL_FOUND TK_FOUND TCLTK_FOUND TCLSH_FOUND Tclsh_FOUND \
    TCLSTUB_FOUND TclStub_FOUND; do
  check "$var" TRUE "$(value $var)"
done
check "alsa" "$lib/libasound.so $(pkg-config --modversion alsa)" \
  "$(value ALSA_LIBRARIES) $(value ALSA_VERSION_STRING)"
check "openal" "$(pkg-config --cflags-only-I openal | sed 's/^-I//; s/ *$//') $lib/libopenal.so" \
  "$(value OPENAL_INCLUDE_DIR) $(value OPENAL_LIBRARY)"
check "cups" "$lib/libcups.so $(cups-config --version) 1" \
  "$(value CUPS_LIBRARIES) $(value CUPS_VERSION_STRING) $(value CUPS_HAS_IPP_DELETE_ATTRIBUTE)"
check "gnutls" "$lib/libgnutls.so $(pkg-config --modversion gnutls) []" \
  "$(value GNUTLS_LIBRARIES) $(value GNUTLS_VERSION_STRING) [$(value GNUTLS_DEFINITIONS)]"
check "xslt" "$lib/libxslt.so $lib/libexslt.so;$lib/libxslt.so $(pkg-config --modversion libxslt)" \
  "$(value LIBXSLT_LIBRARIES) $(value LIBXSLT_EXSLT_LIBRARIES) $(value LIBXSLT_VERSION_STRING)"
check "xsltproc" "$(command -v xsltproc || echo LIBXSLT_XSLTPROC_EXECUTABLE-NOTFOUND)" \
  "$(value LIBXSLT_XSLTPROC_EXECUTABLE)"
perl_config() { perl -MConfig -e "print \$Config{$1}"; }
check "perl include" "$(perl_config archlib)/CORE" "$(value PERL_INCLUDE_PATH)"
check "perl library" "$lib/libperl.so" "$(value PERL_LIBRARY)"
for pair in EXTRA_C_FLAGS:ccflags SITESEARCH:sitearch SITELIB:sitelib \
    VENDORARCH:vendorarch VENDORLIB:vendorlib ARCHLIB:archlib PRIVLIB:privlib; do
  check "PERL_${pair%:*}" "$(perl_config ${pair#*:})" "$(value PERL_${pair%:*})"
done
tcl=$(echo 'puts [info patchlevel]' | tclsh)
check "tcl" "/usr/include/tcl${tcl%.*} $lib/libtcl${tcl%.*}.so $lib/libtk${tcl%.*}.so" \
  "$(value TCL_INCLUDE_PATH) $(value TCL_LIBRARY) $(value TK_LIBRARY)"
check "tclsh" "$(command -v tclsh${tcl%.*}) $tcl $(command -v wish${tcl%.*})" \
  "$(value TCL_TCLSH) $(value TCLSH_VERSION_STRING) $(value TK_WISH)"
check "tcl stubs" "$lib/libtclstub${tcl%.*}.a $lib/libtkstub${tcl%.*}.a" \
  "$(value TCL_STUB_LIBRARY) $(value TK_STUB_LIBRARY)"

# Each program reports the version of the library it runs with.
project_make -j4
check sound "alsa $(value ALSA_VERSION_STRING)" "$(./sound | sed -n 1p)"
./sound | sed -n 2p | grep -q '^openal ' || fail "openal: $(./sound)"
check print "cups $(value CUPS_VERSION_STRING | cut -d. -f1,2) plimo" "$(./print)"
check tls "gnutls $(value GNUTLS_VERSION_STRING)" "$(./tls)"
check transform "xslt $(value LIBXSLT_VERSION_STRING | awk -F. '{ printf "%d%02d%02d", $1, $2, $3 }') PLIMO builds" \
  "$(./transform)"
check perl "perl $(perl -e 'printf "%vd", $^V') 42" "$(./perl)"
check tcl "tcl $tcl 42" "$(./tcl)"
check "stub extension" 42 "$(echo 'load ./libanswer.so Answer; puts [answer]' | "$(value TCL_TCLSH)")"
exit 0
