# The album service's authority from the build's test TLS material.
add_dependencies(${PHOTO_TEST_TARGET} accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
