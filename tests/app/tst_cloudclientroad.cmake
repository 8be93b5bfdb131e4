target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_PROGRAM="$<TARGET_FILE:photolumigrid_host>" PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
# The program starts the staged client through the staged launcher; both are signed and listed.
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid zoalog zoa zoalaunch
                 sorrelclient sorrelipc photo_trust_stage)
