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
# Where the program has wrong versions or its cases file declares mistakes, builds each wrong version of the program in tests/mistakes/, one per known mistake of
# substance, and a GoogleTest executable that runs every case of tests/dialogue.cases on each
# and checks the cases file's mistake and gives lines against what the wrong versions print.
# A one-source program's wrong version is tests/mistakes/<Mistake>.cpp, the whole program with
# the one change. A program of several sources names them, relative to SOURCE_DIR: its wrong
# version is a folder tests/mistakes/<Mistake>/ holding only the changed sources, at their
# paths under SOURCE_DIR, built with the program's other sources. The wrong versions are test
# data: they are built without warnings turned into errors, since a mistake may narrow
# silently, as a learner's program would.
function(add_known_mistakes_test program)
    cmake_parse_arguments(ARG "" "SOURCE_DIR" "SOURCES" ${ARGN})
    set(mistakesDir ${CMAKE_CURRENT_SOURCE_DIR}/tests/mistakes)
    set(versionsDir ${CMAKE_CURRENT_BINARY_DIR}/mistakes)
    set(cases ${CMAKE_CURRENT_SOURCE_DIR}/tests/dialogue.cases)
    # A program with neither wrong versions nor declared mistakes has nothing to check.
    set(declared "")
    if(EXISTS ${cases})
        file(STRINGS ${cases} declared REGEX "^mistake ")
    endif()
    if(NOT EXISTS ${mistakesDir} AND NOT declared)
        return()
    endif()
    if(ARG_SOURCES)
        file(GLOB mistakes LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${mistakesDir}
            ${mistakesDir}/*)
    else()
        file(GLOB mistakes CONFIGURE_DEPENDS RELATIVE ${mistakesDir} ${mistakesDir}/*.cpp)
        list(TRANSFORM mistakes REPLACE "\\.cpp$" "")
    endif()
    set(versions "")
    foreach(mistake IN LISTS mistakes)
        set(version ${program}_mistake_${mistake})
        if(ARG_SOURCES)
            # Every file of the folder replaces one of the program's sources.
            file(GLOB_RECURSE changed CONFIGURE_DEPENDS RELATIVE ${mistakesDir}/${mistake}
                ${mistakesDir}/${mistake}/*)
            foreach(source IN LISTS changed)
                if(NOT source IN_LIST ARG_SOURCES)
                    message(FATAL_ERROR "tests/mistakes/${mistake}/${source} is none of "
                        "${program}'s sources")
                endif()
            endforeach()
            set(sources "")
            foreach(source IN LISTS ARG_SOURCES)
                if(source IN_LIST changed)
                    list(APPEND sources ${mistakesDir}/${mistake}/${source})
                else()
                    list(APPEND sources ${ARG_SOURCE_DIR}/${source})
                endif()
            endforeach()
            add_executable(${version} ${sources})
            target_include_directories(${version} PRIVATE ${ARG_SOURCE_DIR})
        else()
            add_executable(${version} ${mistakesDir}/${mistake}.cpp)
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
