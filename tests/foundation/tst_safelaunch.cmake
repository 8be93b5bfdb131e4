# The recording stand-in program is the child the starts run.
add_dependencies(${PHOTO_TEST_TARGET} zoamisc)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_TEST_CHILD="$<TARGET_FILE:zoamisc>")
# The host's sandbox library, loaded with the test so the launch library finds its manager.
add_library(photo_test_zoasandbox SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/SandboxRecorder.cpp)
set_target_properties(photo_test_zoasandbox PROPERTIES OUTPUT_NAME zoasandbox
                                                       CXX_VISIBILITY_PRESET default)
target_link_libraries(photo_test_zoasandbox PRIVATE Qt5::Core)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_zoasandbox)
