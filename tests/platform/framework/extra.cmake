# Fixtures of the framework tests: string tables in the test program and in
# a resource-only module.
vistamere_add_resources(framework_test_program MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixture/test_program.rsrc)
vistamere_add_resources(framework_resource_module MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixture/resource_module.rsrc)

add_library(framework_resource_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture/resource_module.cpp)
loadable_module_options(framework_resource_module)
vistamere_embed_resources(framework_resource_module framework_resource_module)
set_target_properties(framework_resource_module PROPERTIES
  OUTPUT_NAME resource_module LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/framework_fixtures)
add_dependencies(${AREA_TEST_TARGET} framework_resource_module)

vistamere_embed_resources(${AREA_TEST_TARGET} framework_test_program)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  RESOURCE_MODULE_PATH="$<TARGET_FILE:framework_resource_module>")
