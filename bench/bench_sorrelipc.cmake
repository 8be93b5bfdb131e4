target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE photo_cloud Qt5::Network)
target_compile_definitions(${PHOTO_BENCH_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}")
add_dependencies(${PHOTO_BENCH_TARGET} sorrelclient sorrelipc photo_trust_stage)
