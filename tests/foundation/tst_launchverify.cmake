# Checks the staging tree that the install step signed and listed.
add_dependencies(${PHOTO_TEST_TARGET} photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_TEST_STAGE_DIR="${PHOTO_STAGE_DIR}")
