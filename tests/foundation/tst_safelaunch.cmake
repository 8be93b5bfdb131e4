# The recording stand-in program is the child the starts run.
add_dependencies(${PHOTO_TEST_TARGET} zoamisc)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_TEST_CHILD="$<TARGET_FILE:zoamisc>")
