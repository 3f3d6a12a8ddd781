# A loadable module that reports the document messages it receives.
add_library(app_document_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/document_module.cpp)
target_link_libraries(app_document_module PRIVATE platform_cad_rx platform_cad_db platform_win32)
loadable_module_options(app_document_module)
set_target_properties(app_document_module PROPERTIES SUFFIX ".arx"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
add_dependencies(${AREA_TEST_TARGET} app_document_module)
set_target_properties(${AREA_TEST_TARGET} PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  DOCUMENT_MODULE_PATH="$<TARGET_FILE:app_document_module>")

# The dynamic-linker fixture (tests/platform/cad/rx), and a copy of it that
# registers a command and leaves it behind when it is unloaded.
add_library(app_command_module MODULE ${CMAKE_SOURCE_DIR}/tests/platform/cad/rx/fixtures/linker_module.cpp)
target_link_libraries(app_command_module PRIVATE platform_cad_rx platform_cad_ed)
target_compile_definitions(app_command_module PRIVATE LINKER_MODULE_PREFIX="LINKER_MODULE_C_" LINKER_MODULE_COMMANDS)
loadable_module_options(app_command_module)
set_target_properties(app_command_module PROPERTIES SUFFIX ".arx"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
add_dependencies(${AREA_TEST_TARGET} rx_linker_module app_command_module)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  LINKER_MODULE_PATH="$<TARGET_FILE:rx_linker_module>"
  COMMAND_MODULE_PATH="$<TARGET_FILE:app_command_module>")

# The painted screen is read back through libpng, a decoder of its own.
find_package(PNG REQUIRED)
target_link_libraries(${AREA_TEST_TARGET} PRIVATE PNG::PNG)
