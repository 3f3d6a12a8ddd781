# Fixtures of the com tests.
include(${CMAKE_CURRENT_LIST_DIR}/server_fixture.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/typelib_fixture.cmake)
