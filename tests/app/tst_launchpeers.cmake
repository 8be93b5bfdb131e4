target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ControlWorld.h)
# The staged, signed and listed stand-in peers are what the starts run.
add_dependencies(${PHOTO_TEST_TARGET} pixgate zoalaunch photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
