# A resource bundle that the test lays into a skins folder as its "default.rcc".
set(bundle_rcc ${CMAKE_CURRENT_BINARY_DIR}/photostyle-bundle.rcc)
add_custom_command(OUTPUT ${bundle_rcc}
    COMMAND Qt5::rcc --binary -o ${bundle_rcc} ${CMAKE_CURRENT_SOURCE_DIR}/data/late.qrc
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/late.qrc
            ${CMAKE_CURRENT_SOURCE_DIR}/data/late/phantom/1x/test-late.svg)
add_custom_target(${PHOTO_TEST_TARGET}_bundle DEPENDS ${bundle_rcc})
add_dependencies(${PHOTO_TEST_TARGET} ${PHOTO_TEST_TARGET}_bundle)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_BUNDLE_RCC="${bundle_rcc}")
