# The only test that loads QtWebEngine: it starts its own X server, as the engine cannot run
# offscreen. The account service serves its pages over TLS from the build's test authority.
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_webengine)
add_dependencies(${PHOTO_TEST_TARGET} accountservice accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
