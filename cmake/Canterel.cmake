# With Ninja, moc runs again only when a file it read last time changes, so a header added to a
# folder would never be looked at: when the folder's list of files changes, make it run again.
function(canterel_refresh_moc name sources)
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.sources")
    set(previous "")
    if(EXISTS "${list_file}")
        file(READ "${list_file}" previous)
    endif()
    if(NOT previous STREQUAL sources)
        file(WRITE "${list_file}" "${sources}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
    endif()
endfunction()

# One static library per folder of src/: every .cpp below the folder belongs to it, so adding a
# file needs no CMake edit.
function(canterel_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc")
    if(sources)
        add_library(${name} STATIC ${sources})
        canterel_refresh_moc(${name} "${sources}")
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        # A folder with nothing in it yet still names its place in the build.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# PUBLIC for a library with sources, INTERFACE for an empty one.
function(canterel_link_keyword out target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(${out} INTERFACE PARENT_SCOPE)
    else()
        set(${out} PUBLIC PARENT_SCOPE)
    endif()
endfunction()

# One GoogleTest program per folder of tests/. A folder without sources yet builds nothing.
function(canterel_test name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock canterel_testsupport)
    target_compile_definitions(${name} PRIVATE CANTEREL_TESTDATA="${CANTEREL_TESTDATA}"
        CANTEREL_BINARY_DIR="${PROJECT_BINARY_DIR}" CANTEREL_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
