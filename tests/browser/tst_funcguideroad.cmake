# The turned fixture picture gets its EXIF orientation written with Exiv2 by the picture model's
# test helpers.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/image/support/PictureFixtures.cpp)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE PkgConfig::PHOTOKIT PkgConfig::MINIZIP
                      ${GIF_LIBRARY} ZLIB::ZLIB)
