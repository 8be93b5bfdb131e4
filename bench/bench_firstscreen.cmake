# Started peers are watched on their own virtual X server through xcb.
find_package(Qt5 REQUIRED COMPONENTS Core)
target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE Qt5::Core xcb)
target_compile_definitions(${PHOTO_BENCH_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
                                                         PHOTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
