#include <gtest/gtest.h>

#include <chrono>

#include "cases/caseRunner.h"
#include "run/childProgram.h"
#include "run/runProgram.h"

namespace {

TEST(RunProgram, ChildStartsWithDefaultSignalDispositions)
{
    // The runner itself ignores SIGPIPE, so that writing to a program that has ended does not
    // kill the test; the program must not inherit that.
    const ProgramRun run = runProgram(SIGNAL_REPORT_PATH, "");
    EXPECT_EQ(run.output, "default");
    EXPECT_EQ(run.status, 0);
}

TEST(RunProgram, ProgramThatCannotStartIsReportedAsSuch)
{
    EXPECT_THROW(runProgram("/nonexistent/program", ""), ProgramStartError);
}

TEST(RunProgram, ProgramThatNeverEndsIsKilledAtTheLimit)
{
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = runProgram(NEVER_READS_PATH, "20\n", std::chrono::milliseconds(300));
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.output, "Nhap so dien: ");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(ChildProgram, IsKilledAndReapedWhenLeftRunning)
{
    // Leaving the scope with the program still running, as on an exception, kills and reaps
    // it at once instead of waiting for it.
    const auto start = std::chrono::steady_clock::now();
    {
        ChildProgram program({NEVER_READS_PATH}, testLimits(std::chrono::seconds(10)));
        // Once the prompt is there, the program waits for ever, writing nothing more (so no
        // broken pipe ends it either).
        const auto deadline = start + std::chrono::seconds(5);
        while (program.output().empty() && std::chrono::steady_clock::now() < deadline) {
            program.step(deadline);
        }
        ASSERT_EQ(program.output(), "Nhap so dien: ");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

// A conversation with a program that waits for its answer before writing the prompt in full
// is judged as soon as every process of the run is seen waiting for input, long before the idle
// limit; one that sleeps before its prompt is not taken for one that waits.
struct WaitingProgram {
    const char* name;
    const char* script; // run by /bin/sh
    bool passes;
};

class WaitsForInput : public testing::TestWithParam<WaitingProgram> {};

TEST_P(WaitsForInput, IsSeenAtOnceAndOnlyWhenItDoes)
{
    DialogueCase conversation;
    conversation.name = "Conversation";
    conversation.answerByAnswer = true;
    conversation.turns = {{"Nhap so: ", "1\n"}};
    conversation.output = "So 1";
    RunLimits limits = testLimits(std::chrono::seconds(20));
    limits.idle = std::chrono::seconds(10);
    const auto start = std::chrono::steady_clock::now();
    const CaseOutcome outcome =
        runDialogueCase({"/bin/sh", "-c", GetParam().script}, conversation, limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(outcome.passed(), GetParam().passes) << outcome.problem;
    if (!GetParam().passes) {
        EXPECT_NE(outcome.problem.find("waited for its answer without"), std::string::npos)
            << outcome.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WaitsForInput,
    testing::Values(
        WaitingProgram{"ReadsBeforeItsPrompt", "read x; printf 'Nhap so: So %s' \"$x\"", false},
        WaitingProgram{"WritesPartOfItsPrompt", "printf 'Nhap'; read x; printf ' so: So 1'", false},
        // The shell waits for its child, which reads.
        WaitingProgram{"ReadsInAChild", "sh -c 'read x'; printf 'Nhap so: So 1'", false},
        // Two processes read their pipes: the child the input, its parent the child's output.
        WaitingProgram{"ReadsThroughAPipe", "x=$(head -c 2); printf 'Nhap so: So 1'", false},
        WaitingProgram{"SleepsBeforeItsPrompt",
                       "sleep 1; printf 'Nhap so: '; read x; printf 'So %s' \"$x\"", true}),
    [](const testing::TestParamInfo<WaitingProgram>& program) { return program.param.name; });

} // namespace
