# The prefabs a fight needs (skeletons, projectiles, towers, arena, hero, pickups), compiled
# into the tests, benchmarks and viewers that build their own scenes: sets combat_content.
file(GLOB combat_content CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/prefabs/monsters/*.cpp
  ${CMAKE_SOURCE_DIR}/content/prefabs/defence/*.cpp
  ${CMAKE_SOURCE_DIR}/content/prefabs/arena/*.cpp
  ${CMAKE_SOURCE_DIR}/content/prefabs/building/*.cpp
  ${CMAKE_SOURCE_DIR}/content/prefabs/player/*.cpp
  ${CMAKE_SOURCE_DIR}/content/prefabs/wood/WoodModels.cpp)
