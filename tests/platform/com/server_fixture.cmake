# Two copies of an in-process server for the activation tests, told apart by
# the number their objects report.
set(COM_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/com_fixtures)
foreach(number 1 2)
  set(fixture com_test_server_${number})
  add_library(${fixture} MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture/test_server.cpp)
  target_include_directories(${fixture} PRIVATE ${CMAKE_SOURCE_DIR}/platform)
  target_compile_definitions(${fixture} PRIVATE TEST_SERVER_NUMBER=${number})
  loadable_module_options(${fixture})
  set_target_properties(${fixture} PROPERTIES OUTPUT_NAME test_server_${number}
    LIBRARY_OUTPUT_DIRECTORY ${COM_FIXTURE_DIR})
  add_dependencies(${AREA_TEST_TARGET} ${fixture})
endforeach()
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  COM_TEST_SERVER_1_PATH="$<TARGET_FILE:com_test_server_1>"
  COM_TEST_SERVER_2_PATH="$<TARGET_FILE:com_test_server_2>")
