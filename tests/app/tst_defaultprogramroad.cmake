# The staged, signed and listed association tool and desktop entry are what the command uses.
add_dependencies(${PHOTO_TEST_TARGET} zoamisc photo_translations photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
