# The staged AI codec of peers/aicodec, decoding a one-page PDF written by the test.
add_dependencies(${PHOTO_TEST_TARGET} Quornpdfaicodec)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_AI_CODEC_FOLDER="${PHOTO_AI_CODEC_FOLDER}")
