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
