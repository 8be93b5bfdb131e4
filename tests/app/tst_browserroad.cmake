# The staged program is what the road starts; the folder's first picture comes from the script
# scripts/run.sh uses.
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PHOTO_VERSION="${PROJECT_VERSION}")
