# The selection tests pick images and tables: the optional object modules.
add_dependencies(${AREA_TEST_TARGET} standin_raster_image standin_table)
