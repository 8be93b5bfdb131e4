# The staged classifier package is what the real kit's initialisation reads; the staged log
# library records the client's lines.
add_dependencies(${PHOTO_TEST_TARGET} brivane_package zoalog)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_BRIVANE_FOLDER="${PHOTO_BRIVANE_FOLDER}")
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ClassifyFixtures.h
    ${CMAKE_CURRENT_SOURCE_DIR}/support/FakeAIKit.h)
