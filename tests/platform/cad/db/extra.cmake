# The database tests load the optional object modules.
add_dependencies(${AREA_TEST_TARGET} standin_raster_image standin_table)
# The module tests reach the modules' classes by name, as a module that does
# not link against them does: their type information is not at hand, so the
# sanitizer's dynamic type check is off for these files.
if(VISTAMERE_SANITIZE)
  set_source_files_properties(
    ${CMAKE_CURRENT_SOURCE_DIR}/platform/cad/db/modules/raster_image_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/platform/cad/db/modules/table_test.cpp
    TARGET_DIRECTORY ${AREA_TEST_TARGET}
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
