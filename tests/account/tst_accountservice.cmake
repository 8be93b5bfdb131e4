# The stand-in account service and its TLS material, made in the build folder.
add_dependencies(${PHOTO_TEST_TARGET} accountservice accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
