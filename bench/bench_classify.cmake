# The classification client over the linked kit, with the staged classifier package.
target_link_libraries(${PHOTO_BENCH_TARGET} PRIVATE photo_system)
add_dependencies(${PHOTO_BENCH_TARGET} brivane_package)
target_compile_definitions(${PHOTO_BENCH_TARGET} PRIVATE
    PHOTO_BRIVANE_FOLDER="${PHOTO_BRIVANE_FOLDER}")
