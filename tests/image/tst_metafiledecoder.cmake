# Metafiles are written byte by byte at run time.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/PictureFixtures.cpp)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE PkgConfig::PHOTOKIT PkgConfig::MINIZIP ${GIF_LIBRARY} ZLIB::ZLIB)
