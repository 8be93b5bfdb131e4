# The harness runs the automatic backup in a process of its own, beside the staged, signed client
# and library and both stand-in services.
add_executable(backupharness ${CMAKE_CURRENT_SOURCE_DIR}/support/BackupHarness.cpp)
target_link_libraries(backupharness PRIVATE photo_system photo_cloud photo_platform Qt5::Network)
add_dependencies(${PHOTO_TEST_TARGET} backupharness sorrelclient sorrelipc photo_trust_stage
                 accountservice albumservice accountservice_tls)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_cloud photo_platform Qt5::Network)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_BACKUP_HARNESS="$<TARGET_FILE:backupharness>"
    PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
