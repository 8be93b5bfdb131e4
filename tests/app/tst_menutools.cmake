# The controller's world, the browser tests' fakes, and the staged, signed editor host that the
# editor's start runs (copied into the test's own install tree).
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ControlWorld.h)
add_dependencies(${PHOTO_TEST_TARGET} editorhost photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
