# photo_add_library(<folder> [LIBS <libs>...])
# One static library per source folder, named photo_<folder>, holding every source below it.
function(photo_add_library folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    # A subfolder with a CMakeLists.txt of its own builds a library of its own.
    file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(own_list ${own_lists})
        get_filename_component(own_dir ${own_list} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
    endforeach()
    add_library(photo_${folder} STATIC ${sources})
    # moc must run again when the glob finds a new header, but the autogen step only tracks the
    # headers it already knew: forget its timestamp whenever the list of sources changes.
    set(source_list_file ${CMAKE_CURRENT_BINARY_DIR}/photo_${folder}_sources.txt)
    set(previous_sources "")
    if(EXISTS ${source_list_file})
        file(READ ${source_list_file} previous_sources)
    endif()
    if(NOT previous_sources STREQUAL "${sources}")
        file(WRITE ${source_list_file} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/photo_${folder}_autogen/timestamp)
    endif()
    target_link_libraries(photo_${folder} PUBLIC ${ARG_LIBS})
endfunction()

# photo_add_test(<folder>.<area> SOURCES <files>... [LIBS <libs>...])
# A QtTest executable registered with ctest under <folder>.<area>, labelled <folder>. It runs
# headless with a private HOME and XDG folders made fresh for every run (cmake/photo-test-env.sh).
function(photo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    string(REPLACE "." ";" parts ${name})
    list(GET parts 0 folder)
    string(REPLACE "." "_" target tst_${name})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} photo_test_fakes Qt5::Test)
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/photo-test-env.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES LABELS ${folder} TIMEOUT 300)
endfunction()

# photo_add_folder_tests(<folder> LIBS <libs>...)
# Registers every tst_<area>.cpp of the current tests folder as <folder>.<area>, linked with the
# folder's libraries. A test that needs more keeps it in tst_<area>.cmake beside it, included after
# the test is added with PHOTO_TEST_TARGET naming its executable target (target_sources,
# target_link_libraries, set_tests_properties on PHOTO_TEST_NAME, ...).
function(photo_add_folder_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(test_source ${tests})
        get_filename_component(base ${test_source} NAME_WE)
        string(REGEX REPLACE "^tst_" "" area ${base})
        photo_add_test(${folder}.${area} SOURCES ${test_source} LIBS ${ARG_LIBS})
        set(PHOTO_TEST_NAME ${folder}.${area})
        set(PHOTO_TEST_TARGET tst_${folder}_${area})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.cmake)
            include(${CMAKE_CURRENT_SOURCE_DIR}/${base}.cmake)
        endif()
    endforeach()
endfunction()
