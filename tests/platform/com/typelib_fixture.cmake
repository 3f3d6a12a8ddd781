# The type-library fixtures of the com tests: calculator.idl compiled by the
# IDL compiler and embedded, with a registrar script, as resources TYPELIB 1
# and REGISTRY 101 of a module file.
vistamere_add_typelib(com_calculator IDL ${CMAKE_CURRENT_LIST_DIR}/fixture/calculator.idl)
vistamere_add_resources(com_calculator_module MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixture/calculator.rsrc
                        INCLUDE ${VISTAMERE_TYPELIB_DIR} DEPENDS com_calculator_typelib)
set(COM_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/com_fixtures)
add_library(com_calculator_module MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture/calculator_module.cpp)
loadable_module_options(com_calculator_module)
vistamere_embed_resources(com_calculator_module com_calculator_module)
set_target_properties(com_calculator_module PROPERTIES
  OUTPUT_NAME calculator LIBRARY_OUTPUT_DIRECTORY ${COM_FIXTURE_DIR})
add_dependencies(${AREA_TEST_TARGET} com_calculator_module)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  COM_CALCULATOR_MODULE="$<TARGET_FILE:com_calculator_module>"
  COM_CALCULATOR_TYPELIB="${com_calculator_TYPELIB_FILE}"
  COM_DAMAGED_CONSTANT_TYPELIB="${CMAKE_CURRENT_LIST_DIR}/fixture/constant_claiming_an_object.tlb")
