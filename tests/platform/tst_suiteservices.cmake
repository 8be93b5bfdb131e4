# The translator test reads the staged translations in the user's language, Chinese here.
add_dependencies(${PHOTO_TEST_TARGET} photo_translations)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_MUI_DIR="${PHOTO_STAGE_LIB}/mui")
set_tests_properties(${PHOTO_TEST_NAME} PROPERTIES ENVIRONMENT "LANGUAGE=zh_CN")
