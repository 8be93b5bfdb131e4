target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_PROGRAM="$<TARGET_FILE:photolumigrid_host>")
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid zoalog zoa)
