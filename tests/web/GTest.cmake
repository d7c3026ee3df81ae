# GoogleTest for the browser build, compiled from the source Debian's googletest package ships.
set(gtest_src /usr/src/googletest)
if(NOT EXISTS ${gtest_src}/CMakeLists.txt)
  message(FATAL_ERROR "${gtest_src} is missing (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${gtest_src} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
