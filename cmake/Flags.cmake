# Project-wide compile settings: one set of warnings and float rules for every target.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(VARN5_WERROR)
  add_compile_options(-Werror)
endif()

if(VARN5_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VARN5_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VARN5_FUZZ needs Clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every library's public headers are reached from the repository root: #include "foundation/util/GUID.h".
# The include check holds those includes to the layers.
include_directories(${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheck.cmake)

# One static library per subsystem folder, sources gathered from its subfolders.
# Its folders and dependencies go into the library graph that the include check holds the build to.
function(varn5_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  set(folders)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
    cmake_path(APPEND folder ${dir})
    cmake_path(NORMAL_PATH folder)
    string(REGEX REPLACE "/$" "" folder "${folder}")
    list(APPEND folders ${folder})
  endforeach()
  varn5_add_to_library_graph(${name} "${folders}" "${ARG_DEPS}")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    add_dependencies(${name} include_check)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
