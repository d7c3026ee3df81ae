# CLI11 (Debian's headers) for the browser build.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SYLVARK_WEB_DEPS}/include")
endif()
set(CLI11_FOUND TRUE)
