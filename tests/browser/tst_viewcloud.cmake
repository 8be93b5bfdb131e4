# The real browsing view with real menus, dialogs and trash; settings from the test fakes.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_fakes)
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/cloud/support/FakeSorrelLibrary.h)
