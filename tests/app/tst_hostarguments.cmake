# The probe library that the copied host loads in place of the program's library.
add_library(photo_argument_probe SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/ArgumentProbeEntry.cpp)
target_link_libraries(photo_argument_probe PRIVATE photo_foundation)
set_target_properties(photo_argument_probe PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE
    PHOTO_PROGRAM="$<TARGET_FILE:photolumigrid_host>"
    PHOTO_PROBE_LIBRARY="$<TARGET_FILE:photo_argument_probe>")
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photo_argument_probe)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_host_support)
