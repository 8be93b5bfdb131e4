target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE Qt5::Network)
# The host's sandbox library stand-in (built for the safe-launch test), so the scopes are seen.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_zoasandbox)
