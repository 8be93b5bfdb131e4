# The background settings are read back through GIO from the in-memory GSettings backend.
pkg_check_modules(TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE PkgConfig::TEST_GIO)
