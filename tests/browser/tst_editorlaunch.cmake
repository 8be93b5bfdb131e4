# The staged, signed editor host is what the editor's start runs (copied into the test's own
# install tree).
add_dependencies(${PHOTO_TEST_TARGET} editorhost photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
