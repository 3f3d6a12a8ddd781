# Loadable modules for the dynamic-linker tests: two copies of one fixture,
# each reading its own switches, so that one can act on the other.
foreach(copy IN ITEMS "" "_b")
  string(TOUPPER "${copy}" prefix)
  set(fixture rx_linker_module${copy})
  add_library(${fixture} MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/linker_module.cpp)
  target_link_libraries(${fixture} PRIVATE platform_cad_rx)
  target_compile_definitions(${fixture} PRIVATE LINKER_MODULE_PREFIX="LINKER_MODULE${prefix}_")
  loadable_module_options(${fixture})
  set_target_properties(${fixture} PROPERTIES SUFFIX ".arx"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
  add_dependencies(${AREA_TEST_TARGET} ${fixture})
endforeach()
# The fixture reports to the test program's exported LinkerModuleRecord.
set_target_properties(${AREA_TEST_TARGET} PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  LINKER_MODULE_PATH="$<TARGET_FILE:rx_linker_module>"
  LINKER_MODULE_B_PATH="$<TARGET_FILE:rx_linker_module_b>")
