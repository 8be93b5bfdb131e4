target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE Qt5::Svg)
