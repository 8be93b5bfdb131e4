target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ControlWorld.h)
# The save-as add-on stand-in, installed by the test into its own install tree.
add_dependencies(${PHOTO_TEST_TARGET} Quorntool)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_QUORNTOOL="$<TARGET_FILE:Quorntool>")
