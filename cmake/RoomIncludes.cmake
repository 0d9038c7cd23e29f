# Script mode: fails when a file of a room includes a header of a room it does not link (or a
# game folder one of a folder above it).
#   cmake -DROOM=engine/physics "-DALLOWED=engine/physics engine/core" -DSTAMP=file
#         -P RoomIncludes.cmake            (from the source folder; checks src/ROOM/*.h, *.cpp)
# An include is checked by its first folders: "engine/<room>/", "frontends/<name>/", or a game
# folder ("shell/", "level/", ...). Headers of the system and of libraries (<...>) are not checked.
cmake_minimum_required(VERSION 3.25)
separate_arguments(ALLOWED)
file(GLOB FILES RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} src/${ROOM}/*.h src/${ROOM}/*.cpp)
set(problems "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(path "${CMAKE_MATCH_1}")
    if(path MATCHES "^(engine|frontends)/([A-Za-z0-9_]+)/")
      set(room "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    elseif(path MATCHES "^([A-Za-z0-9_]+)/")
      set(room "${CMAKE_MATCH_1}")
    else()
      continue()  # beside the file
    endif()
    if(NOT room IN_LIST ALLOWED)
      string(APPEND problems "\n  ${file}: includes \"${path}\"")
    endif()
  endforeach()
endforeach()
if(problems)
  string(REPLACE ";" ", " allowed "${ALLOWED}")
  message(FATAL_ERROR "${ROOM} may include only ${allowed}:${problems}")
endif()
file(WRITE "${STAMP}" "")
