# The size reader over the picture model with its production source.
target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE photo_actions)
