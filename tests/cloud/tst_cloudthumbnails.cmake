# Both stand-in services and their TLS material, made in the build folder; the staged log
# library records the deletion lines.
add_dependencies(${PHOTO_TEST_TARGET} accountservice albumservice accountservice_tls zoalog)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}"
    PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
