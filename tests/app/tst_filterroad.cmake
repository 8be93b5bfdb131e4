# All pictures come from the staged, signed and listed search add-on, walking the home folder.
add_dependencies(${PHOTO_TEST_TARGET} everythingsearch photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
