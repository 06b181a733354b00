#pragma once

#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cases/dialogueCases.h"

// The significant digits of a number's exact decimal value, without trailing zeros:
// "1481954875" for 1481954.875. glibc's printf writes exact digits at any precision, and
// 800 digits after the point hold every float and double exactly.
inline std::string exactSignificantDigits(double value)
{
    char text[900];
    std::snprintf(text, sizeof text, "%.800e", value);
    std::string digits;
    for (const char* c = text; *c != '\0' && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') {
            digits += *c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

// True when the number lies exactly halfway between two numbers of six significant digits
// (541338.5, 1838425). The stream's default format, six digits, then rounds it by the C
// library's rule for ties, which is not the same everywhere: glibc rounds to even, older
// Windows runtimes round up.
inline bool isTieAtSixthDigit(double value)
{
    const std::string digits = exactSignificantDigits(value);
    return digits.size() == 7 && digits.back() == '5';
}

// The last answer that a case types: the one the program accepted.
inline std::string lastAnswerOf(const DialogueCase& dialogueCase)
{
    std::istringstream answers(allInputOf(dialogueCase));
    std::string answer;
    std::string last;
    while (answers >> answer) {
        last = answer;
    }
    return last;
}

// For each exercise case of a cases file that ends with status 0: reads the case's last
// answer as the program reads it, computes the program's result from it with `compute`,
// and expects it to be written, as the program writes it, exactly as the case's output
// shows it between `before` and `after`, and not to be a tie at the sixth digit, so that
// every C library prints it alike.
template <typename Result, typename Number>
void expectExerciseResultsWithoutTies(const std::string& casesFile, const std::string& before,
                                      const std::string& after, Result (*compute)(Number))
{
    ASSERT_EQ(exactSignificantDigits(0.1f), "100000001490116119384765625")
        << "the C library's printf does not write exact digits";
    int checked = 0;
    for (const DialogueCase& dialogueCase : readDialogueCases(casesFile)) {
        if (!dialogueCase.fixedByExercise || dialogueCase.status != 0) {
            continue;
        }
        SCOPED_TRACE("case " + dialogueCase.name);
        const std::string& output = dialogueCase.output;
        const std::size_t start = output.find(before);
        const std::size_t end =
            start == std::string::npos ? start : output.find(after, start + before.size());
        if (end == std::string::npos) {
            ADD_FAILURE() << "the case's output holds no result";
            continue;
        }
        const std::string expected =
            output.substr(start + before.size(), end - start - before.size());
        Number answer{};
        std::istringstream(lastAnswerOf(dialogueCase)) >> answer;
        if (answer == Number{}) {
            answer = Number{}; // the programs take an answer of -0 as 0, so that no -0 is printed
        }
        const Result result = compute(answer);
        std::ostringstream written;
        written << result;
        EXPECT_EQ(written.str(), expected) << "answer " << lastAnswerOf(dialogueCase);
        EXPECT_FALSE(isTieAtSixthDigit(static_cast<double>(result)))
            << "answer " << lastAnswerOf(dialogueCase) << " gives a result whose exact digits are "
            << exactSignificantDigits(static_cast<double>(result)) << ": a tie at the sixth";
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no exercise case in " << casesFile;
}
