# The icon fixtures of the built-in tree, a skin and the dark skin's fixed set; the recording
# controller.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/lookup.qrc
               ${CMAKE_CURRENT_SOURCE_DIR}/FakeController.h)
