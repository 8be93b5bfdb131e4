# The controller's world and the real thumbnail grid with the browser tests' fakes.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ControlWorld.h)
