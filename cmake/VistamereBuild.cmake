# Shared build settings and the helpers every area of the tree uses.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(VISTAMERE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# platform_area(NAME [DEPS area...] [LIBS lib...])
# One platform area (a folder under platform/) becomes one shared library,
# platform_NAME, built from every .cpp in the folder and its sub-folders.
# Include paths are rooted at platform/, so "cad/rx/rx_object.h".
function(platform_area name)
  cmake_parse_arguments(AREA "" "DIR" "DEPS;LIBS" ${ARGN})
  if(NOT AREA_DIR)
    set(AREA_DIR ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/platform/${AREA_DIR}/*.cpp)
  string(REPLACE "/" "_" target platform_${name})
  set_property(GLOBAL APPEND PROPERTY PLATFORM_AREA_TARGETS ${target})
  if(sources)
    add_library(${target} SHARED ${sources})
    set(scope PUBLIC)
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
    # Calls inside an area go straight to the area's own functions, not
    # through the procedure linkage table: nothing replaces them from outside.
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  else()
    # An area that has only headers so far.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR}/platform)
  foreach(dep ${AREA_DEPS})
    string(REPLACE "/" "_" dep_target platform_${dep})
    target_link_libraries(${target} ${scope} ${dep_target})
  endforeach()
  if(AREA_LIBS)
    target_link_libraries(${target} ${scope} ${AREA_LIBS})
  endif()
endfunction()

# Options shared by every loadable module (.arx and the stand-in add-ons):
# each module keeps its own symbols, and nothing pins it in memory, so
# FreeLibrary really unloads it and a later LoadLibraryA runs its static
# initialisation again.
function(loadable_module_options target)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden -fno-gnu-unique)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
