# CLI11 for the web build: Debian's header-only CLI11, seen without the rest of the host's
# /usr/include, which is not for WebAssembly.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
  target_include_directories(CLI11::CLI11 INTERFACE ${STARCHART_WEB_HOST_HEADERS})
endif()
