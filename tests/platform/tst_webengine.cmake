# The only test that loads QtWebEngine: it starts its own X server, as the engine cannot run
# offscreen.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_webengine)
