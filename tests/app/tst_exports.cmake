target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_LIBRARY="$<TARGET_FILE:photolumigrid>")
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid)
