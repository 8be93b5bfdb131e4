# All pictures come from the search add-on's engine walking the home folder.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE everythingsearch_engine)
