# The include check: a build step every library depends on, which fails on an include above the including
# file's layer or outside its library's dependencies (rules in CheckIncludes.cmake).

set(VARN5_LIBRARY_GRAPH ${PROJECT_BINARY_DIR}/LibraryGraph.cmake)
set(VARN5_INCLUDE_STAMP ${PROJECT_BINARY_DIR}/include_check.stamp)
file(WRITE ${VARN5_LIBRARY_GRAPH} "")

function(varn5_add_to_library_graph name folders deps)
  file(APPEND ${VARN5_LIBRARY_GRAPH}
       "list(APPEND VARN5_LIBRARIES ${name})\nset(VARN5_DIRS_${name} ${folders})\nset(VARN5_DEPS_${name} ${deps})\n")
endfunction()

file(GLOB_RECURSE include_check_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cpp
     ${PROJECT_SOURCE_DIR}/foundation/*.h ${PROJECT_SOURCE_DIR}/foundation/*.cpp
     ${PROJECT_SOURCE_DIR}/core/*.h ${PROJECT_SOURCE_DIR}/core/*.cpp
     ${PROJECT_SOURCE_DIR}/graphics/*.h ${PROJECT_SOURCE_DIR}/graphics/*.cpp
     ${PROJECT_SOURCE_DIR}/devices/*.h ${PROJECT_SOURCE_DIR}/devices/*.cpp
     ${PROJECT_SOURCE_DIR}/menu/*.h ${PROJECT_SOURCE_DIR}/menu/*.cpp
     ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp
     ${PROJECT_SOURCE_DIR}/render_soft/*.h ${PROJECT_SOURCE_DIR}/render_soft/*.cpp
     ${PROJECT_SOURCE_DIR}/render_d3d/*.h ${PROJECT_SOURCE_DIR}/render_d3d/*.cpp
     ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tools/*.cpp
     ${PROJECT_SOURCE_DIR}/programs/*.h ${PROJECT_SOURCE_DIR}/programs/*.cpp
     ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp
     ${PROJECT_SOURCE_DIR}/bench/*.h ${PROJECT_SOURCE_DIR}/bench/*.cpp
     ${PROJECT_SOURCE_DIR}/fuzz/*.h ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)

add_custom_command(
  OUTPUT ${VARN5_INCLUDE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGRAPH=${VARN5_LIBRARY_GRAPH}
          -DSTAMP=${VARN5_INCLUDE_STAMP} -P ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake
  DEPENDS ${include_check_sources} ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake ${VARN5_LIBRARY_GRAPH}
  COMMENT "Checking that includes follow the layers"
  VERBATIM)
add_custom_target(include_check DEPENDS ${VARN5_INCLUDE_STAMP})
