# The staged, signed client and library are what the program talks to.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_cloud Qt5::Network)
add_dependencies(${PHOTO_TEST_TARGET} sorrelclient sorrelipc photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
