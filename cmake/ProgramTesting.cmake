# Helpers shared by the tests of every program.

# add_dialogue_test(<test> PROGRAM <program target> SOURCES <test sources...>)
# Builds a GoogleTest executable that runs the built program through the test support
# library on the cases of tests/dialogue.cases. The program's path is handed in as
# PROGRAM_PATH, so no shell stands between, and the cases file's as CASES_FILE.
function(add_dialogue_test test)
    cmake_parse_arguments(ARG "" "PROGRAM" "SOURCES" ${ARGN})
    set(cases ${CMAKE_CURRENT_SOURCE_DIR}/tests/dialogue.cases)
    add_executable(${test} ${ARG_SOURCES})
    target_link_libraries(${test} PRIVATE testsupport GTest::gtest_main)
    target_compile_definitions(${test} PRIVATE PROGRAM_PATH="$<TARGET_FILE:${ARG_PROGRAM}>"
        CASES_FILE="${cases}")
    # The cases are read when the tests are listed, after each build of the executable: a
    # change to the cases file rebuilds it, so that a new case is listed and run.
    set_property(SOURCE ${ARG_SOURCES} APPEND PROPERTY OBJECT_DEPENDS ${cases})
    add_dependencies(${test} ${ARG_PROGRAM})
    gtest_discover_tests(${test} DISCOVERY_TIMEOUT 60)
endfunction()

# add_program_unit_test(<test> PROGRAM_SOURCE <program's source> SOURCES <test source>)
# Builds a GoogleTest executable whose test source includes the program's own source with
# `#include PROGRAM_SOURCE`, the program's entry renamed to programMain. The tests can so use
# the program's classes and functions while the program keeps its one-source layout. The
# program's cases file is handed in as CASES_FILE, so that a test can compute the results of
# its cases; it is read when the test runs.
function(add_program_unit_test test)
    cmake_parse_arguments(ARG "" "PROGRAM_SOURCE" "SOURCES" ${ARGN})
    add_executable(${test} ${ARG_SOURCES})
    target_compile_definitions(${test} PRIVATE
        main=programMain
        PROGRAM_SOURCE="${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PROGRAM_SOURCE}"
        CASES_FILE="${CMAKE_CURRENT_SOURCE_DIR}/tests/dialogue.cases")
    target_link_libraries(${test} PRIVATE testsupport GTest::gtest_main)
    gtest_discover_tests(${test} DISCOVERY_TIMEOUT 60)
endfunction()

# add_known_mistakes_test(<program> [SOURCE_DIR <dir> SOURCES <sources...>])
# Where the program has known mistakes of substance, builds a wrong version of the program for
# each, and a GoogleTest executable that runs every case of tests/dialogue.cases on each and
# checks the cases file's mistake and gives lines against what the wrong versions print.
# tests/mistakes.cmake makes each wrong version from the program's own source with one change
# (wrong_version_source, into ${mistakeSources}), so that it is the program in every other way
# and stays so as the program changes: a one-source program's as <Mistake>.cpp from
# ${programSource}, its main.cpp; a program of several sources, named relative to SOURCE_DIR
# (${programSource}), as a folder <Mistake>/ holding the changed sources at their paths, built
# with the program's other sources. The wrong versions are test data: they are built without
# warnings turned into errors, since a mistake may narrow silently, as a learner's would.
# A version made under the name AsSet (AsSet.cpp, or a folder AsSet/) is no mistake: it is the
# program as the exercise was set, without this suite's mendings and choices of what to refuse.
# It is built as ${versionsDir}/AsSet, and the test checks that it passes every exercise case and
# that each suite case it fails is explained by exactly one known mistake: the mending it lacks.
function(add_known_mistakes_test program)
    cmake_parse_arguments(ARG "" "SOURCE_DIR" "SOURCES" ${ARGN})
    set(mistakesFile ${CMAKE_CURRENT_SOURCE_DIR}/tests/mistakes.cmake)
    set(versionsDir ${CMAKE_CURRENT_BINARY_DIR}/mistakes)
    set(cases ${CMAKE_CURRENT_SOURCE_DIR}/tests/dialogue.cases)
    # A program with neither wrong versions nor declared mistakes has nothing to check.
    set(declared "")
    if(EXISTS ${cases})
        file(STRINGS ${cases} declared REGEX "^mistake ")
    endif()
    if(NOT EXISTS ${mistakesFile} AND NOT declared)
        return()
    endif()
    set(mistakeSources ${CMAKE_CURRENT_BINARY_DIR}/mistakeSources)
    if(ARG_SOURCES)
        set(programSource ${ARG_SOURCE_DIR})
    else()
        set(programSource ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    endif()
    set(made "")
    if(EXISTS ${mistakesFile})
        include(${PROJECT_SOURCE_DIR}/cmake/WrongVersions.cmake)
        set_property(GLOBAL PROPERTY WRONG_VERSION_SOURCES "")
        include(${mistakesFile})
        get_property(made GLOBAL PROPERTY WRONG_VERSION_SOURCES)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mistakesFile})
    endif()
    # The mistakes, and for each the sources made for it, relative to its folder.
    set(mistakes "")
    foreach(source IN LISTS made)
        file(RELATIVE_PATH relative ${mistakeSources} ${source})
        string(FIND ${relative} "/" slash)
        if(slash EQUAL -1)
            string(REGEX REPLACE "\\.cpp$" "" mistake ${relative})
        else()
            string(SUBSTRING ${relative} 0 ${slash} mistake)
            math(EXPR afterSlash "${slash} + 1")
            string(SUBSTRING ${relative} ${afterSlash} -1 changedSource)
            list(APPEND changed_${mistake} ${changedSource})
        endif()
        if(NOT mistake IN_LIST mistakes)
            list(APPEND mistakes ${mistake})
        endif()
    endforeach()
    set(versions "")
    foreach(mistake IN LISTS mistakes)
        set(version ${program}_mistake_${mistake})
        if(ARG_SOURCES)
            foreach(source IN LISTS changed_${mistake})
                if(NOT source IN_LIST ARG_SOURCES)
                    message(FATAL_ERROR "${mistakesFile}: ${mistake} changes ${source}, which is "
                        "none of ${program}'s sources")
                endif()
            endforeach()
            set(sources "")
            foreach(source IN LISTS ARG_SOURCES)
                if(source IN_LIST changed_${mistake})
                    list(APPEND sources ${mistakeSources}/${mistake}/${source})
                else()
                    list(APPEND sources ${ARG_SOURCE_DIR}/${source})
                endif()
            endforeach()
            add_executable(${version} ${sources})
            target_include_directories(${version} PRIVATE ${ARG_SOURCE_DIR})
        else()
            add_executable(${version} ${mistakeSources}/${mistake}.cpp)
        endif()
        set_target_properties(${version} PROPERTIES OUTPUT_NAME ${mistake}
            RUNTIME_OUTPUT_DIRECTORY ${versionsDir} COMPILE_WARNING_AS_ERROR OFF)
        if(NOT CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
            target_compile_options(${version} PRIVATE -Wno-conversion)
        endif()
        list(APPEND versions ${version})
    endforeach()

    set(test ${program}_known_mistakes_tests)
    set(testSource ${PROJECT_SOURCE_DIR}/testsupport/knownMistakesTest.cpp)
    add_executable(${test} ${testSource})
    target_link_libraries(${test} PRIVATE testsupport GTest::gtest_main)
    if(AsSet IN_LIST mistakes)
        target_compile_definitions(${test} PRIVATE AS_SET_VERSION="${versionsDir}/AsSet")
        list(REMOVE_ITEM mistakes AsSet)
    endif()
    string(REPLACE ";" "," mistakeList "${mistakes}")
    target_compile_definitions(${test} PRIVATE PROGRAM_NAME=${program} CASES_FILE="${cases}"
        MISTAKE_VERSIONS_DIR="${versionsDir}" MISTAKE_VERSIONS="${mistakeList}")
    # Like the dialogue tests: the mistakes are read when the tests are listed.
    set_property(SOURCE ${testSource} APPEND PROPERTY OBJECT_DEPENDS ${cases})
    if(versions)
        add_dependencies(${test} ${versions})
    endif()
    gtest_discover_tests(${test} DISCOVERY_TIMEOUT 60)
endfunction()
