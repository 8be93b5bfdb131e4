# The staged log library records the refusals; the staged domain table is read as installed.
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
