# The open-with list builds its entries with the skin kit's action builders.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_skin)
