# Fixture pictures: one set compiled into the test, one bundle registered while the test runs.
target_sources(${PHOTO_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/data/skinpictures.qrc)
set(skinpictures_late_rcc ${CMAKE_CURRENT_BINARY_DIR}/skinpictures-late.rcc)
add_custom_command(OUTPUT ${skinpictures_late_rcc}
    COMMAND Qt5::rcc --binary -o ${skinpictures_late_rcc}
            ${CMAKE_CURRENT_SOURCE_DIR}/data/skinpictures-late.qrc
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/skinpictures-late.qrc
            ${CMAKE_CURRENT_SOURCE_DIR}/data/skinpictures/magenta.png
            ${CMAKE_CURRENT_SOURCE_DIR}/data/skinpictures/blue.png)
add_custom_target(${PHOTO_TEST_TARGET}_late DEPENDS ${skinpictures_late_rcc})
add_dependencies(${PHOTO_TEST_TARGET} ${PHOTO_TEST_TARGET}_late)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_SKINPICTURES_LATE_RCC="${skinpictures_late_rcc}")
