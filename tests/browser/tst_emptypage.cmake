# The picture-suffix check asks the shell fakes of the foundation tests.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/skin/StyleCanvas.h)
