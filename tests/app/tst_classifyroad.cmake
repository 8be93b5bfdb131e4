# The classifier package comes from a copy of its staged repository folder; all pictures come
# from the staged, signed and listed search add-on, walking the home folder.
add_dependencies(${PHOTO_TEST_TARGET} brivane_package everythingsearch photo_trust_stage)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_BRIVANE_FOLDER="${PHOTO_BRIVANE_FOLDER}")
