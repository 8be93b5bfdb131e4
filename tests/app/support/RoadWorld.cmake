# What a road over support/RoadWorld.h needs: the staged, signed program with its launcher and
# cloud client, both stand-in services and their TLS material. Included by a road's
# tst_<area>.cmake.
add_dependencies(${PHOTO_TEST_TARGET} photolumigrid_host photolumigrid photo_trust_stage zoalog
                 zoa zoalaunch sorrelclient sorrelipc accountservice albumservice
                 accountservice_tls)
target_compile_definitions(${PHOTO_TEST_TARGET} PRIVATE PHOTO_STAGE_DIR="${PHOTO_STAGE_DIR}"
    PHOTO_VERSION="${PROJECT_VERSION}"
    PHOTO_ACCOUNT_SERVICE="$<TARGET_FILE:accountservice>"
    PHOTO_ALBUM_SERVICE="$<TARGET_FILE:albumservice>"
    PHOTO_ACCOUNT_TLS_DIR="${PHOTO_ACCOUNT_TLS_DIR}")
target_link_libraries(${PHOTO_TEST_TARGET} PRIVATE Qt5::Network)
