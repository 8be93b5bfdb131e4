# The real cloud manager against both stand-in services and their TLS material.
add_dependencies(${PHOTO_TEST_TARGET} accountservice albumservice accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_fakes)
