# fish_add_library(NAME DIR [EXCLUDE sub ...])
# One library per source folder, named fish_NAME: static, or shared with FISH_SHARED_LIBS.
# Sources are found by glob so that adding a file needs no edit here. Each library links every
# library added before it (the order in the top-level CMakeLists.txt is the dependency order,
# lowest first).
set(FISH_LIBRARIES "" CACHE INTERNAL "")

function(fish_add_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${ex}/")
  endforeach()
  # The SDL window backend is linked only into the executables and its own test.
  if(name STREQUAL "engine")
    list(FILTER srcs EXCLUDE REGEX "/backend/sdl/")
  endif()
  set(target fish_${name})
  if(srcs)
    add_library(${target} ${FISH_LIBRARY_TYPE} ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${FISH_GENERATED_DIR})
    target_link_libraries(${target} PUBLIC ${FISH_LIBRARIES} fish_thirdparty)
    if(name STREQUAL "engine")
      target_compile_definitions(${target} PRIVATE FISH_DEFAULT_PACKAGE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${FISH_GENERATED_DIR})
    target_link_libraries(${target} INTERFACE ${FISH_LIBRARIES} fish_thirdparty)
  endif()
  set(FISH_LIBRARIES ${FISH_LIBRARIES} ${target} CACHE INTERNAL "")
endfunction()

# The SDL backend library, for the executables and the window test.
function(fish_add_sdl_backend)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/backend/sdl/*.cpp)
  if(srcs AND NOT TARGET fish_engine_sdl)
    add_library(fish_engine_sdl ${FISH_LIBRARY_TYPE} ${srcs})
    target_link_libraries(fish_engine_sdl PUBLIC fish_engine)
  elseif(NOT TARGET fish_engine_sdl)
    add_library(fish_engine_sdl INTERFACE)
    target_link_libraries(fish_engine_sdl INTERFACE fish_engine)
  endif()
endfunction()
