# The staged log library records the failure lines.
add_dependencies(${PHOTO_TEST_TARGET} zoalog)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
