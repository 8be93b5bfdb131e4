# Fixture icons: one set compiled into the test, one bundle registered while the test runs.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/lookup.qrc)
set(late_rcc ${CMAKE_CURRENT_BINARY_DIR}/iconlookup-late.rcc)
add_custom_command(OUTPUT ${late_rcc}
    COMMAND Qt5::rcc --binary -o ${late_rcc} ${CMAKE_CURRENT_SOURCE_DIR}/data/late.qrc
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/late.qrc
            ${CMAKE_CURRENT_SOURCE_DIR}/data/late/phantom/1x/test-late.svg)
add_custom_target(${PHOTO_TEST_TARGET}_late DEPENDS ${late_rcc})
add_dependencies(${PHOTO_TEST_TARGET} ${PHOTO_TEST_TARGET}_late)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_LATE_RCC="${late_rcc}")
