include(${CMAKE_CURRENT_SOURCE_DIR}/support/RoadWorld.cmake)
