# The real thumbnail grid with the browser tests' fakes around it.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_browser photo_test_fakes)
