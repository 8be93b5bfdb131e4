# Two codec libraries built for the test: one that decodes, one without its codec export.
foreach(variant red nocreate)
    add_library(photo_test_codec_${variant} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/support/TestCodecPlugin.cpp)
    target_link_libraries(photo_test_codec_${variant} PRIVATE Qt5::Gui)
    set_target_properties(photo_test_codec_${variant} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/codecs/${variant})
    add_dependencies(${PHOTO_TEST_TARGET} photo_test_codec_${variant})
endforeach()
target_compile_definitions(photo_test_codec_nocreate PRIVATE TEST_CODEC_WITHOUT_CREATE)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_TEST_CODEC_RED="$<TARGET_FILE:photo_test_codec_red>"
    PHOTO_TEST_CODEC_NOCREATE="$<TARGET_FILE:photo_test_codec_nocreate>")
