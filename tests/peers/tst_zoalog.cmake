target_sources(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/peers/zoalog/WideFormat.cpp)
target_include_directories(${PHOTO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/peers/zoalog)
