# The install step's trust material: every program and library registered here is signed with
# the build's own code-signing key (a detached CMS signature beside it, "<file>.p7s") and listed
# by SHA-1 digest in the suite's digest lists of the staging tree. The keys stay in the build
# folder (${CMAKE_BINARY_DIR}/codesign); the staging tree receives only the CA certificate that
# the launch verification trusts (corebin/data/codesign.pem). Programs go into the encoded list
# (corebin/data/verify_hash.dat), libraries into the plain one (corebin/data/verify_oem_hash.dat).
#
#   photo_stage_program(<target>)   builds the program into stage/corebin and registers it
#   photo_trust_target(<target>)    registers a target that is staged elsewhere (a library)

include_guard(GLOBAL)

function(photo_trust_target target)
    set_property(GLOBAL APPEND PROPERTY PHOTO_TRUSTED_TARGETS ${target})
endfunction()

function(photo_stage_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PHOTO_STAGE_COREBIN})
    photo_trust_target(${target})
endfunction()

function(_photo_trust_finalize)
    get_property(targets GLOBAL PROPERTY PHOTO_TRUSTED_TARGETS)
    set(programs "")
    set(libraries "")
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND programs "$<TARGET_FILE:${target}>")
        else()
            list(APPEND libraries "$<TARGET_FILE:${target}>")
        endif()
    endforeach()
    string(REPLACE ";" "|" programs "${programs}")
    string(REPLACE ";" "|" libraries "${libraries}")
    add_custom_target(photo_trust_stage ALL
        COMMAND ${CMAKE_COMMAND}
            -DPHOTO_STAGE_DIR=${PHOTO_STAGE_DIR}
            -DPHOTO_KEY_DIR=${CMAKE_BINARY_DIR}/codesign
            -DPHOTO_HASHLIST_TOOL=$<TARGET_FILE:photo_hashlist>
            "-DPHOTO_TRUSTED_PROGRAMS=${programs}"
            "-DPHOTO_TRUSTED_LIBRARIES=${libraries}"
            -P ${PROJECT_SOURCE_DIR}/cmake/photo-trust-stage.cmake
        COMMENT "Signing and listing the staged programs"
        VERBATIM)
    add_dependencies(photo_trust_stage photo_hashlist ${targets})
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _photo_trust_finalize)
