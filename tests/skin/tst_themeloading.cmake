# Two skin bundles built as the skins ship them, and the staged skins folder with our own skin.
foreach(bundle alpha broken)
    set(rcc ${CMAKE_CURRENT_BINARY_DIR}/themeloading-${bundle}.rcc)
    add_custom_command(OUTPUT ${rcc}
        COMMAND Qt5::rcc --binary -o ${rcc} ${CMAKE_CURRENT_SOURCE_DIR}/data/theme/${bundle}.qrc
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/theme/${bundle}.qrc
                ${CMAKE_CURRENT_SOURCE_DIR}/data/theme/${bundle}-dot.svg)
    list(APPEND themeloading_bundles ${rcc})
endforeach()
add_custom_target(${PHOTO_TEST_TARGET}_bundles DEPENDS ${themeloading_bundles})
add_dependencies(${PHOTO_TEST_TARGET} ${PHOTO_TEST_TARGET}_bundles photo_skin_graphite)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_ALPHA_RCC="${CMAKE_CURRENT_BINARY_DIR}/themeloading-alpha.rcc"
    PHOTO_BROKEN_RCC="${CMAKE_CURRENT_BINARY_DIR}/themeloading-broken.rcc"
    PHOTO_STAGE_SKINS="${PHOTO_STAGE_SKINS}")
