# Fixture pictures are written with Exiv2 by the picture model's test helpers.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/image/support/PictureFixtures.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/PicInfoFakes.h)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_image PkgConfig::PHOTOKIT PkgConfig::MINIZIP
                      ${GIF_LIBRARY} ZLIB::ZLIB)
