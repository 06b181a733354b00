# Deliberately wrong versions of a program, for the tests of the check and of its diagnosis.

# wrong_version_source(<output> SOURCE <source> FIND <text> REPLACE <text> [FIND ... REPLACE ...])
# Writes to <output> the program's own <source> with each FIND text replaced by the REPLACE text
# that follows it: a version of the program with one deliberate mistake, and otherwise the
# program itself, kept in step with it. Each FIND text must stand in the source exactly once,
# or the configure step stops, naming it. The texts are bracket arguments ([[...]]), whose
# semicolons and line breaks stay as they are: the arguments are read one by one.
# Written as AsSet.cpp (or into a folder AsSet/), the changed source is instead the program as
# the exercise was set, with every mending and refusal of this suite's taken out: no mistake,
# but the version that every exercise case must pass (see add_known_mistakes_test).
function(wrong_version_source output)
    set(source "")
    set(changes "")
    set(index 1)
    while(index LESS ARGC)
        set(word "${ARGV${index}}")
        math(EXPR next "${index} + 1")
        if(word STREQUAL "SOURCE")
            set(source "${ARGV${next}}")
            file(READ "${source}" text)
            math(EXPR index "${index} + 2")
        elseif(word STREQUAL "FIND")
            set(find "${ARGV${next}}")
            math(EXPR afterFind "${next} + 1")
            math(EXPR replacement "${next} + 2")
            if(NOT "${ARGV${afterFind}}" STREQUAL "REPLACE" OR NOT replacement LESS ARGC)
                message(FATAL_ERROR "${output}: each FIND text needs a REPLACE text after it")
            endif()
            string(FIND "${text}" "${find}" first)
            string(FIND "${text}" "${find}" last REVERSE)
            if(first EQUAL -1 OR NOT first EQUAL last)
                message(FATAL_ERROR "${output}: this text must stand exactly once in ${source}:\n${find}")
            endif()
            string(REPLACE "${find}" "${ARGV${replacement}}" text "${text}")
            math(EXPR index "${replacement} + 1")
        else()
            message(FATAL_ERROR "${output}: unexpected argument ${word}")
        endif()
    endwhile()
    file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    set_property(GLOBAL APPEND PROPERTY WRONG_VERSION_SOURCES "${output}")
endfunction()
