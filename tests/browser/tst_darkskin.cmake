# The dark skin as it ships, staged beside the program.
add_dependencies(${PHOTO_TEST_TARGET} photo_skin_phantom)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_SKINS="${PHOTO_STAGE_SKINS}")
