# The staged, signed client and library, against both stand-in services.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_cloud photo_platform Qt5::Network)
add_dependencies(${PHOTO_TEST_TARGET} sorrelclient sorrelipc photo_trust_stage accountservice
                 albumservice accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
