# pugixml, built by scripts/web/deps.sh, for the browser build.
if(NOT TARGET pugixml::pugixml)
  add_library(pugixml::pugixml STATIC IMPORTED)
  set_target_properties(pugixml::pugixml PROPERTIES
    IMPORTED_LOCATION "${SYLVARK_WEB_DEPS}/lib/libpugixml.a"
    INTERFACE_INCLUDE_DIRECTORIES "${SYLVARK_WEB_DEPS}/include")
endif()
set(pugixml_FOUND TRUE)
