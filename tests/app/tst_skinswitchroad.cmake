# The road lays the dark skin as it ships into the program's skins folder.
add_dependencies(${PHOTO_TEST_TARGET} photo_skin_phantom)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_SKINS="${PHOTO_STAGE_SKINS}")
