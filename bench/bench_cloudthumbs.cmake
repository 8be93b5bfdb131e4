# Both stand-in services and their TLS material, made in the build folder.
target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE photo_cloud photo_platform Qt5::Network
                      Qt5::Test)
add_dependencies(${PHOTO_BENCH_TARGET} accountservice albumservice accountservice_tls)
target_compile_definitions(${PHOTO_BENCH_TARGET} PRIVATE
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
