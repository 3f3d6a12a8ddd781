# The selection tests pick images and tables: the optional object modules.
add_dependencies(${AREA_TEST_TARGET} standin_raster_image standin_table)
# A loadable module that defines and answers LISP functions.
add_library(ed_lisp_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/lisp_module.cpp)
target_link_libraries(ed_lisp_module PRIVATE platform_cad_ed platform_cad_rx)
loadable_module_options(ed_lisp_module)
set_target_properties(ed_lisp_module PROPERTIES SUFFIX ".arx"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
add_dependencies(${AREA_TEST_TARGET} ed_lisp_module)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  LISP_MODULE_PATH="$<TARGET_FILE:ed_lisp_module>")
# An automation server the LISP bridge tests create by its ProgID.
# Its second class is described by a type library it reads from its file.
vistamere_add_typelib(ed_lisp_test IDL ${CMAKE_CURRENT_LIST_DIR}/fixtures/lisp_test.idl)
add_library(ed_automation_server MODULE ${CMAKE_CURRENT_LIST_DIR}/fixtures/automation_server.cpp)
target_link_libraries(ed_automation_server PRIVATE platform_com)
add_dependencies(ed_automation_server ed_lisp_test_typelib)
target_compile_definitions(ed_automation_server PRIVATE LISP_TEST_TYPELIB="${ed_lisp_test_TYPELIB_FILE}")
loadable_module_options(ed_automation_server)
set_target_properties(ed_automation_server PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
add_dependencies(${AREA_TEST_TARGET} ed_automation_server)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  AUTOMATION_SERVER_PATH="$<TARGET_FILE:ed_automation_server>")
