# The check mark of a fixture skin; the staged skins folder with the shipped skins; the staged
# log library records the lines.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/tiles.qrc)
add_dependencies(${PHOTO_TEST_TARGET} zoalog zoa photo_skin_phantom photo_skin_graphite)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
                           PHOTO_STAGE_SKINS="${PHOTO_STAGE_SKINS}")
