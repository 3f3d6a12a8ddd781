# The reader's fixtures, and the real drawings of other producers beside the
# clone (../shared/dxf) that the corpus test reads when they are there.
target_compile_definitions(${AREA_TEST_TARGET} PRIVATE
  VISTAMERE_DXF_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures"
  VISTAMERE_DXF_CORPUS="${CMAKE_SOURCE_DIR}/../shared/dxf")
# Drawings with images and tables load the host's optional modules.
foreach(module standin_raster_image standin_table)
  if(TARGET ${module})
    add_dependencies(${AREA_TEST_TARGET} ${module})
  endif()
endforeach()
