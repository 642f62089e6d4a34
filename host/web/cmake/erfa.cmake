# ERFA for the web build: Debian ships it for the host only, so the page compiles its C source
# (scripts/install-deps web fetches Debian's source package into build-deps/erfa) into a static
# library, which sky/ finds as PkgConfig::ERFA, the name the host's pkg-config gives it.
set(STARCHART_ERFA_SOURCE ${PROJECT_SOURCE_DIR}/build-deps/erfa CACHE PATH "ERFA's source, for the web build")
if(NOT EXISTS ${STARCHART_ERFA_SOURCE}/src/erfa.h)
  message(FATAL_ERROR "No ERFA source in ${STARCHART_ERFA_SOURCE}: run scripts/install-deps web")
endif()
enable_language(C)
# The routines sky/ calls and those they call, of its 250 files: each costs an Emscripten
# start-up to compile. One that sky/ comes to need stops the page's link as an undefined symbol
# until it is added here.
set(erfa_routines
    ab anp anpm apcg apci apci13 apcs atciq bpn2xy c2ixys c2s cal2jd cp dat eform eors epv00 era00
    erfadatextra fad03 fae03 faf03 faju03 fal03 falp03 fama03 fame03 faom03 fapa03 fasa03 faur03
    fave03 fw2m gd2gc gd2gce gst06 gst06a ir jd2cal ld ldsun moon98 nut00a nut06a obl06 pdp pfw06
    plan94 pm pmp pmpx pn pnm06a pxp rx rxp rxpv ry rz s06 s2c s2pv sxp taitt utctai zp)
list(TRANSFORM erfa_routines PREPEND ${STARCHART_ERFA_SOURCE}/src/)
list(TRANSFORM erfa_routines APPEND .c)
add_library(starchart_erfa STATIC ${erfa_routines})
target_include_directories(starchart_erfa SYSTEM PUBLIC ${STARCHART_ERFA_SOURCE}/src)
# Someone else's code: its warnings are not ours to mend.
target_compile_options(starchart_erfa PRIVATE -w)

function(pkg_check_modules prefix)
  add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${prefix} INTERFACE starchart_erfa)
endfunction()
