# The staged, signed and listed association tool is what the start runs.
add_dependencies(${PHOTO_TEST_TARGET} zoamisc photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
