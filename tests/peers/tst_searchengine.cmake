target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE everythingsearch_engine)
