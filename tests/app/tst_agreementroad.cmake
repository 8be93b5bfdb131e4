# The road runs in the road world: the staged program with its web engine, both services and the
# cloud client; the account service serves the agreement page.
include(${CMAKE_CURRENT_LIST_DIR}/support/RoadWorld.cmake)
