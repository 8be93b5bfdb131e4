# The toolbox library the monitor loads: a recording one built here, copied by the test into
# install trees of its own.
add_library(photo_test_quillon SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/RecordingQuillon.cpp)
target_link_libraries(photo_test_quillon PRIVATE Qt5::Core)
set_target_properties(photo_test_quillon PROPERTIES OUTPUT_NAME quillon
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/quillon)
add_dependencies(${PHOTO_TEST_TARGET} photo_test_quillon)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_TEST_QUILLON="$<TARGET_FILE:photo_test_quillon>")
