# The select-all case writes its 600 store rows through a second connection in one transaction.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE SQLite::SQLite3)
