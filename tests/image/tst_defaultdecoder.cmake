# Fixtures are drawn, zipped and given EXIF at run time; a fake photo-kit layer records its calls.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/PictureFixtures.cpp
                                            ${CMAKE_CURRENT_SOURCE_DIR}/support/FakePhotoKit.cpp)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE PkgConfig::PHOTOKIT PkgConfig::MINIZIP ${GIF_LIBRARY} ZLIB::ZLIB)
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
