# nlohmann-json (Debian's headers) for the browser build.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SYLVARK_WEB_DEPS}/include")
endif()
set(nlohmann_json_FOUND TRUE)
