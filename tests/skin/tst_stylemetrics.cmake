# The program's menu base, whose panel width the style scales.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_actions)
