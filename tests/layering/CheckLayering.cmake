# Fails when a file in game/<a>/ includes "game/<b>/..." and <b> is not below <a>.
# Bottom to top; folders on one line share a rank and include none of each other.
set(ranks
  "core config links"
  "services"
  "flow"
  "presentation"
  "player"
  "wood"
  "defence"
  "monsters"
  "building")

set(rank 0)
foreach(line IN LISTS ranks)
  string(REPLACE " " ";" folders "${line}")
  foreach(f IN LISTS folders)
    set(rank_${f} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE ${GAME_DIR} ${GAME_DIR}/*.h ${GAME_DIR}/*.cpp)
set(bad "")
foreach(src IN LISTS sources)
  string(REGEX MATCH "^[^/]+" from "${src}")
  if(from STREQUAL src)
    continue()  # a file at the top of game/ sits above every folder
  endif()
  if(NOT DEFINED rank_${from})
    string(APPEND bad "\n  game/${src}: the folder ${from} has no place in the layering")
    continue()
  endif()
  file(STRINGS ${GAME_DIR}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(l IN LISTS lines)
    string(REGEX REPLACE ".*\"game/([^/\"]+)/.*" "\\1" to "${l}")
    if(to STREQUAL from)
      continue()
    endif()
    if(NOT DEFINED rank_${to})
      string(APPEND bad "\n  game/${src}: includes game/${to}, which has no place in the layering")
    elseif(NOT rank_${to} LESS rank_${from})
      string(APPEND bad "\n  game/${src}: ${from} includes ${to}, which is not below it")
    endif()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "upward includes in game/:${bad}")
endif()
message(STATUS "game/ layering holds")
