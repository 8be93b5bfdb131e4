# The road runs in the road world: staged program, both services and the cloud client; it reads
# the program's upload records.
include(${CMAKE_CURRENT_LIST_DIR}/support/RoadWorld.cmake)
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE photo_cloud)
