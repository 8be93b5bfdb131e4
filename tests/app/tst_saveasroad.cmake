# The staged program with its save-as add-on is what the road starts; xdotool clicks and types.
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid photo_trust_stage Quorntool)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_VERSION="${PROJECT_VERSION}")
