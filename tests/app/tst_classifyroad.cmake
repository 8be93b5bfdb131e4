# The classifier package comes from a copy of its staged repository folder.
add_dependencies(${PHOTO_TEST_TARGET} brivane_package)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_BRIVANE_FOLDER="${PHOTO_BRIVANE_FOLDER}")
