# The picture model reads the renamed picture through the photo-kit layer.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_image)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_fakes)
