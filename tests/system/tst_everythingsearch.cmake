# The verification and the real searches use the staged, signed and listed add-on.
add_dependencies(${PHOTO_TEST_TARGET} everythingsearch photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FakeSearchEngine.h)
