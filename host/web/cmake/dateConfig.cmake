# Howard Hinnant's date library for the web build: Debian's headers, seen without the rest of
# the host's /usr/include, with the time-zone database taken from the browser's own
# (host/web/browser_time_zones.cpp) in place of the compiled library and /usr/share/zoneinfo.
if(NOT TARGET date::date-tz)
  add_library(date::date INTERFACE IMPORTED GLOBAL)
  target_include_directories(date::date INTERFACE ${STARCHART_WEB_HOST_HEADERS})
  target_compile_definitions(date::date INTERFACE ONLY_C_LOCALE=1 HAS_STRING_VIEW=1)
  add_library(date::date-tz INTERFACE IMPORTED GLOBAL)
  target_compile_definitions(date::date-tz INTERFACE USE_OS_TZDB=1)
  target_link_libraries(date::date-tz INTERFACE date::date starchart_browser_time_zones)
endif()
