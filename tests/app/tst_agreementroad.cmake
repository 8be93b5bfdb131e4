# The staged program with its web engine, the account and album services and their TLS material;
# xdotool clicks.
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid photo_trust_stage
                 accountservice albumservice accountservice_tls)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE Qt5::Network)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_VERSION="${PROJECT_VERSION}"
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
