add_library(photo_test_recording_zoalog SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/RecordingZoaLog.cpp)
set_target_properties(photo_test_recording_zoalog PROPERTIES
    OUTPUT_NAME zoalog LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/recording)
add_dependencies(${PHOTO_TEST_TARGET} photo_test_recording_zoalog)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_RECORDING_ZOALOG="$<TARGET_FILE:photo_test_recording_zoalog>")
