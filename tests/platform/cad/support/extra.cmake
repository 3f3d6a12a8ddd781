# The builder makes images and tables: the optional modules are loaded.
add_dependencies(${AREA_TEST_TARGET} standin_raster_image standin_table)
