# The add-on modules the automation tests load, and their interfaces.
add_dependencies(${AREA_TEST_TARGET} standin_aec_arch standin_aecc_civil)
target_include_directories(${AREA_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/addons)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  AEC_ARCH_MODULE_PATH="$<TARGET_FILE:standin_aec_arch>"
  AECC_CIVIL_MODULE_PATH="$<TARGET_FILE:standin_aecc_civil>"
  ADDON_DRAWING="${CMAKE_SOURCE_DIR}/tests/scenario/fixtures/addon_objects.dxf")
