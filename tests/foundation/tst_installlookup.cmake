# The packaged edition's helper library, copied into fake program folders by the test.
add_library(photo_test_apxbridge SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/PackagedHelper.cpp)
set_target_properties(photo_test_apxbridge PROPERTIES OUTPUT_NAME apxbridge
                                                      CXX_VISIBILITY_PRESET default)
add_dependencies(${PHOTO_TEST_TARGET} photo_test_apxbridge)
target_compile_definitions(${PHOTO_TEST_TARGET}
    PRIVATE PHOTO_TEST_PACKAGED_HELPER="$<TARGET_FILE:photo_test_apxbridge>")
