target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE photo_cloud photo_foundation)
