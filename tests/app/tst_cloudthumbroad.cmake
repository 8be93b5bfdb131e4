# The road runs in the road world: staged program, both services and the cloud client.
include(${CMAKE_CURRENT_LIST_DIR}/support/RoadWorld.cmake)
