# Fixtures are written with Exiv2 and libheif's encoder; the staged log library records the lines.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/PictureFixtures.cpp)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE PkgConfig::PHOTOKIT PkgConfig::MINIZIP ${GIF_LIBRARY} ZLIB::ZLIB)
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
