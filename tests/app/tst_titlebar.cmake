# The skin-switch test lays our own staged skin into the program's skins folder.
add_dependencies(${PHOTO_TEST_TARGET} photo_skin_graphite)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_SKINS="${PHOTO_STAGE_SKINS}")
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ControlWorld.h)
