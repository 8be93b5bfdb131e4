# The host log library's stand-in, named as the host's library so the launch library finds it
# among the loaded ones.
if(NOT TARGET photo_test_zoalite)
    add_library(photo_test_zoalite SHARED ${CMAKE_CURRENT_SOURCE_DIR}/support/HostLogRecorder.cpp)
    set_target_properties(photo_test_zoalite PROPERTIES OUTPUT_NAME zoalite
                                                CXX_VISIBILITY_PRESET default)
    target_link_libraries(photo_test_zoalite PRIVATE Qt5::Core)
endif()
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_test_zoalite)
