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
        canterel_precompile(${name})
    else()
        # A folder with nothing in it yet still names its place in the build.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# A layer's library linked whole, with only what it links: a call from any of its files to a layer
# above it (or to a Qt module it does not link) leaves a symbol undefined and fails this link.
function(canterel_layer_check library)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        return()
    endif()
    add_executable(${library}_alone "${PROJECT_SOURCE_DIR}/cmake/LayerAlone.cpp")
    target_link_libraries(${library}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_alone PROPERTIES AUTOMOC OFF
        RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/layers")
endfunction()

# Every target `target` links, directly or through others, in `out`.
function(canterel_link_closure out target)
    set(seen "")
    set(todo ${target})
    while(todo)
        list(POP_FRONT todo current)
        if(NOT TARGET ${current} OR current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        if(links)
            string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" links "${links}")
            list(APPEND todo ${links})
        endif()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Stops the configure when a layer's library links, even through another, a window library or
# Qt Widgets: the layer checks would then let its calls up through.
function(canterel_keep_layers_below layers windows)
    list(TRANSFORM windows PREPEND canterel_)
    foreach(layer IN LISTS layers)
        canterel_link_closure(links canterel_${layer})
        foreach(link IN LISTS links)
            if(link IN_LIST windows OR link STREQUAL "Qt6::Widgets")
                message(FATAL_ERROR "canterel_${layer} links ${link}, above its layer")
            endif()
        endforeach()
    endforeach()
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

# One GoogleTest program per folder of tests/, which ctest runs once per source file
# (canterel_test_by_file). A folder without sources yet builds nothing.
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
    canterel_precompile(${name})
    canterel_test_by_file(${name} ${dir})
endfunction()

# Builds `target` against the headers of the pkg-config package found as `prefix` without linking
# its library, and tells the code the library's name as the loader knows it, as
# CANTEREL_<prefix>_SONAME, for dlopen.
function(canterel_open_on_demand target prefix)
    target_include_directories(${target} PUBLIC ${${prefix}_INCLUDE_DIRS})
    list(GET ${prefix}_LINK_LIBRARIES 0 file)
    get_filename_component(file "${file}" REALPATH)
    get_filename_component(file "${file}" NAME)
    string(REGEX MATCH "^lib[^.]+\\.so\\.[0-9]+" soname "${file}")
    if(NOT soname)
        message(FATAL_ERROR "no library name found for ${prefix} in ${${prefix}_LINK_LIBRARIES}")
    endif()
    target_compile_definitions(${target} PRIVATE CANTEREL_${prefix}_SONAME="${soname}")
endfunction()

# Every target `target` links itself, directly or through others, in `out`.
function(canterel_own_link_closure out target)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(all "")
    foreach(link IN LISTS links)
        if(TARGET ${link})
            list(APPEND all ${link})
            canterel_link_closure(more ${link})
            list(APPEND all ${more})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES all)
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# Precompiles, for `target`, the standard and toolkit headers most of the code includes. The
# targets of one CANTEREL_PCH_GROUP (set where they are made) are compiled alike and share one set.
function(canterel_precompile target)
    if(NOT CANTEREL_PRECOMPILE)
        return()
    endif()
    if(NOT CANTEREL_PCH_GROUP)
        # A unity build parses a lone target's headers once per batch of files already: a set of
        # its own would cost more than it saves.
        if(NOT CMAKE_UNITY_BUILD)
            canterel_precompile_headers(${target})
        endif()
        return()
    endif()
    # The group's headers are compiled by a target of their own, linked as the group's first
    # target is: the group's targets may depend on one another, never on it.
    set(holder canterel_pch_${CANTEREL_PCH_GROUP})
    if(NOT TARGET ${holder})
        get_target_property(links ${target} LINK_LIBRARIES)
        file(WRITE "${PROJECT_BINARY_DIR}/${holder}.cpp" "")
        add_library(${holder} OBJECT "${PROJECT_BINARY_DIR}/${holder}.cpp")
        target_link_libraries(${holder} PRIVATE ${links})
        get_target_property(definitions ${target} COMPILE_DEFINITIONS)
        if(definitions)
            target_compile_definitions(${holder} PRIVATE ${definitions})
        endif()
        set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
        canterel_precompile_headers(${holder})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# The headers `target` precompiles: those of the Qt modules it links, and GoogleTest's for a test.
function(canterel_precompile_headers target)
    canterel_own_link_closure(links ${target})
    set(headers <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>)
    if(Qt6::Core IN_LIST links)
        list(APPEND headers <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString>
             <QStringList> <QTimer>)
    endif()
    if(Qt6::Gui IN_LIST links)
        list(APPEND headers <QColor> <QFont> <QFontMetrics> <QImage> <QPainter> <QPixmap>)
    endif()
    if(Qt6::Widgets IN_LIST links)
        list(APPEND headers <QAction> <QApplication> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
             <QMouseEvent> <QPushButton> <QWidget>)
    endif()
    if(GTest::gtest IN_LIST links)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    if(Qt6::Test IN_LIST links)
        list(APPEND headers <QTemporaryDir> <QTest>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Runs the test program `name` as one ctest test per source file of its folder `dir`, each with
# the suites that file defines, so that ctest runs a long program's files side by side. A suite
# defined in two files runs with the first; a last test runs whatever no file's list named. A file
# whose CANTEREL_TEST_SHARDS_<file name> is set runs in that many parts.
function(canterel_test_by_file name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    set(taken "")
    set(named "")
    foreach(src IN LISTS sources)
        file(STRINGS "${src}" lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
        set(filter "")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[A-Z_]+\\( *([A-Za-z0-9_]+).*" "\\1" suite "${line}")
            if(suite MATCHES "UnderValgrind" AND NOT suite IN_LIST taken)
                # Minutes under valgrind, on a program built without sanitizers: a test of its
                # own, labelled so.
                list(APPEND taken ${suite})
                string(APPEND named "${suite}.*:*/${suite}.*:")
                add_test(NAME ${name}/${suite} COMMAND ${name} "--gtest_filter=${suite}.*:*/${suite}.*")
                set_tests_properties(${name}/${suite} PROPERTIES LABELS valgrind TIMEOUT 1200)
            elseif(NOT suite IN_LIST taken)
                list(APPEND taken ${suite})
                # A parameterised suite's tests are named Prefix/Suite.Case/N.
                string(APPEND filter "${suite}.*:*/${suite}.*:")
            endif()
        endforeach()
        string(APPEND named "${filter}")
        if(NOT filter)
            continue()
        endif()
        get_filename_component(stem "${src}" NAME_WE)
        if(DEFINED CANTEREL_TEST_SHARDS_${stem})
            # A file of minutes runs in as many parts (GoogleTest's shards), started first.
            set(shards ${CANTEREL_TEST_SHARDS_${stem}})
            math(EXPR last "${shards} - 1")
            foreach(shard RANGE ${last})
                add_test(NAME ${name}/${stem}/${shard} COMMAND ${name} "--gtest_filter=${filter}")
                set_tests_properties(${name}/${stem}/${shard} PROPERTIES TIMEOUT 600 COST 1000
                    ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
            endforeach()
        else()
            add_test(NAME ${name}/${stem} COMMAND ${name} "--gtest_filter=${filter}")
            set_tests_properties(${name}/${stem} PROPERTIES TIMEOUT 600)
        endif()
    endforeach()
    add_test(NAME ${name}/others COMMAND ${name} "--gtest_filter=-${named}")
    set_tests_properties(${name}/others PROPERTIES TIMEOUT 600)
endfunction()
