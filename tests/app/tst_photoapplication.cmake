# The translation test reads the staged Chinese translation.
add_dependencies(${PHOTO_TEST_TARGET} photo_translations)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_QM_ZH_CN="${PHOTO_STAGE_LIB}/mui/zh_CN/photolumigrid.qm")
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_DESKTOP_DIR="${PHOTO_STAGE_DIR}/share/applications")
