# Fixtures of the scenario tests: two copies of another module that puts its
# own button into the status bar with the module's status-bar button library.
set(OTHER_BUTTON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fixtures/other_button_module.cpp
  ${CMAKE_SOURCE_DIR}/vistamere/ui/free_span_list.cpp
  ${CMAKE_SOURCE_DIR}/vistamere/ui/status_bar_button.cpp
  ${CMAKE_SOURCE_DIR}/vistamere/ui/status_bar_button_impl.cpp
  ${CMAKE_SOURCE_DIR}/vistamere/ui/status_bar_library.cpp
  ${CMAKE_SOURCE_DIR}/vistamere/ui/window_subclass.cpp)
foreach(copy a b)
  set(target other_button_${copy})
  add_library(${target} MODULE ${OTHER_BUTTON_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/vistamere)
  target_link_libraries(${target} PRIVATE cadplatform)
  loadable_module_options(${target})
  set_target_properties(${target} PROPERTIES SUFFIX ".arx" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_modules)
  add_dependencies(scenario_tests ${target})
endforeach()
target_compile_definitions(scenario_tests PRIVATE
  OTHER_BUTTON_A_PATH="$<TARGET_FILE:other_button_a>"
  OTHER_BUTTON_B_PATH="$<TARGET_FILE:other_button_b>")
