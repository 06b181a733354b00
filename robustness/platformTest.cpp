// Two things that a learner's platform brings to every program: input whose lines end with
// "\r\n", as text saved on Windows does, and a standard output that cannot be written (a full
// disk, here /dev/full).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "builtPrograms.h"
#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"
#include "dialogueTests.h"

namespace {

struct ProgramWithCases {
    std::string name;
    std::string path;
    std::string casesFile;
};

void PrintTo(const ProgramWithCases& program, std::ostream* os)
{
    *os << program.name;
}

// Every program of deliverables.txt, and rosterlite's example, which reads through the
// library's copy of the input policy.
std::vector<ProgramWithCases> everyProgram()
{
    std::vector<ProgramWithCases> programs;
    for (const BuiltProgram& program : builtPrograms) {
        programs.push_back(
            {program.name, program.path,
             std::string(SOURCE_DIR) + "/" + program.name + "/tests/dialogue.cases"});
    }
    programs.push_back({"rosterlite_example", ROSTERLITE_EXAMPLE_PATH,
                        std::string(SOURCE_DIR) + "/rosterlite/tests/dialogue.cases"});
    return programs;
}

std::string withWindowsLineEnds(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

std::string nameOf(const testing::TestParamInfo<ProgramWithCases>& info)
{
    return info.param.name;
}

class EveryProgram : public testing::TestWithParam<ProgramWithCases> {};

// Each case, piped or answer by answer, with every "\n" it types sent as "\r\n", must give
// the same output: the "\r" belongs to the line break. A case that already types a "\r"
// chose its line ends on purpose and is left as it is.
TEST_P(EveryProgram, TakesWindowsLineEnds)
{
    const ProgramWithCases& program = GetParam();
    int converted = 0;
    for (DialogueCase dialogueCase : readDialogueCases(program.casesFile)) {
        if (allInputOf(dialogueCase).find('\r') != std::string::npos) {
            continue;
        }
        dialogueCase.input = withWindowsLineEnds(dialogueCase.input);
        for (Turn& turn : dialogueCase.turns) {
            turn.answer = withWindowsLineEnds(turn.answer);
        }
        ++converted;
        const CaseOutcome outcome =
            runDialogueCase({program.path}, dialogueCase, suiteTestLimits());
        EXPECT_TRUE(outcome.passed())
            << dialogueCase.name << " with \"\\r\\n\" line ends: " << outcome.problem
            << "\ninput:    " << quotedText(allInputOf(dialogueCase))
            << "\nexpected: " << quotedText(outcome.expected)
            << "\nactual:   " << quotedText(outcome.output);
    }
    EXPECT_GT(converted, 0) << "no case of " << program.casesFile << " was run";
}

// Each case's input, with standard output going to /dev/full, where every write fails: the
// program says so in one line on standard error, and only that, and exits with status 1.
TEST_P(EveryProgram, ReportsAFailedWrite)
{
    const ProgramWithCases& program = GetParam();
    const std::filesystem::path scratch =
        std::filesystem::path(SCRATCH_DIR) / ("failedWrite-" + program.name);
    std::filesystem::create_directories(scratch);
    const std::string inputFile = (scratch / "input").string();
    const std::string errorsFile = (scratch / "errors").string();
    const std::string command =
        "'" + program.path + "' <'" + inputFile + "' >/dev/full 2>'" + errorsFile + "'";
    const std::string expectedErrors = program.name + ": cannot write standard output\n";
    for (const DialogueCase& dialogueCase : readDialogueCases(program.casesFile)) {
        std::ofstream(inputFile, std::ios::binary) << allInputOf(dialogueCase);
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result)) << dialogueCase.name << ": the program did not exit";
        std::ostringstream errors;
        errors << std::ifstream(errorsFile, std::ios::binary).rdbuf();
        EXPECT_EQ(WEXITSTATUS(result), 1) << dialogueCase.name;
        EXPECT_EQ(errors.str(), expectedErrors) << dialogueCase.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, EveryProgram, testing::ValuesIn(everyProgram()), nameOf);

} // namespace
