target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/FakeSorrelLibrary.h)
