# Fixture icons of a skin and of the built-in tree; the staged log library records the lines.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/pool.qrc)
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
