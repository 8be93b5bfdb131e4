# The double clicks start the staged, signed photo-tools launcher, whose viewer hands back.
add_dependencies(${PHOTO_TEST_TARGET} pixgate photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_VERSION="${PROJECT_VERSION}")
