target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FakeSearchEngine.h)
