# A loadable module for the dynamic-linker tests.
add_library(rx_linker_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/linker_module.cpp)
target_link_libraries(rx_linker_module PRIVATE platform_cad_rx)
loadable_module_options(rx_linker_module)
set_target_properties(rx_linker_module PROPERTIES SUFFIX ".arx"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
add_dependencies(${AREA_TEST_TARGET} rx_linker_module)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  LINKER_MODULE_PATH="$<TARGET_FILE:rx_linker_module>")
