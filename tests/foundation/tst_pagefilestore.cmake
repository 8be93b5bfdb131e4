# The store's refusals are seen in the log of the staged log library.
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
