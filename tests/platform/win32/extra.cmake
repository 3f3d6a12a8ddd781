# Fixtures of the win32 tests: the lifecycle test modules, each with its own
# small string tables, and resources embedded in the test program itself.

vistamere_add_resources(win32_fixture_module MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixture/fixture_module.rsrc)
vistamere_add_resources(win32_test_program MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixture/test_program.rsrc)

set(WIN32_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/win32_fixtures)
foreach(variant fixture_module fixture_refuses fixture_plain)
  add_library(win32_${variant} MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture/fixture_module.cpp)
  target_link_libraries(win32_${variant} PRIVATE platform_win32)
  loadable_module_options(win32_${variant})
  vistamere_embed_resources(win32_${variant} win32_fixture_module)
  set_target_properties(win32_${variant} PROPERTIES
    OUTPUT_NAME ${variant} LIBRARY_OUTPUT_DIRECTORY ${WIN32_FIXTURE_DIR})
  add_dependencies(${AREA_TEST_TARGET} win32_${variant})
endforeach()
target_compile_definitions(win32_fixture_refuses PRIVATE FIXTURE_REFUSE_ATTACH)
target_compile_definitions(win32_fixture_plain PRIVATE FIXTURE_NO_DLLMAIN)

# The fixtures find the test program's recorder with GetProcAddress.
set_target_properties(${AREA_TEST_TARGET} PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  WIN32_FIXTURE_DIR="${WIN32_FIXTURE_DIR}"
  WIN32_FIXTURE_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/fixture")
target_link_libraries(${AREA_TEST_TARGET} PRIVATE rescomp_core)
vistamere_embed_resources(${AREA_TEST_TARGET} win32_test_program)
add_dependencies(${AREA_TEST_TARGET} rescomp)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE RESCOMP_PATH="$<TARGET_FILE:rescomp>")

# The second process of the registry tests, sharing a profile with them.
add_executable(registry_writer ${CMAKE_CURRENT_LIST_DIR}/fixture/registry_writer.cpp)
target_link_libraries(registry_writer PRIVATE platform_win32)
add_dependencies(${AREA_TEST_TARGET} registry_writer)
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  REGISTRY_WRITER_PATH="$<TARGET_FILE:registry_writer>")
