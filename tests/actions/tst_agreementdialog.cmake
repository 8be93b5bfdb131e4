target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_fakes)
