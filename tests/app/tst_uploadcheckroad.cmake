# The road runs in the road world: staged program, both services and the cloud client; "ALL"
# comes from the staged search add-on over an index the test makes with updatedb.
include(${CMAKE_CURRENT_LIST_DIR}/support/RoadWorld.cmake)
add_dependencies(${PHOTO_TEST_TARGET} everythingsearch)
