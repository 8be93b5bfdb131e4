# The staged log library records the store's log lines; a second connection writes fixture rows.
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE SQLite::SQLite3)
