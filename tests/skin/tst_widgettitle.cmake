# A built-in PNG picture for the title's picture row.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/title.qrc)
