// Keeps a program's known mistakes true to its cases file. Each mistake has a wrong version,
// the program with that one mistake, built in MISTAKE_VERSIONS_DIR. Every case of the file is
// run on it, as the check runs a learner's version, and:
//   - where the case has a gives line for the mistake, the wrong version gives exactly that
//     output (and so fails the case);
//   - where the wrong version fails a case and its run ended by itself, the case has a gives
//     line for the mistake, so that the data is complete (a stopped run gives an output that
//     depends on timing, and has none);
//   - every declared mistake has a wrong version and shows in at least one case, and every
//     wrong version is declared.
// Where the program mends or refuses what the exercise as set does not, AS_SET_VERSION is the
// program as the exercise was set. It passes every exercise case, so that a learner's version
// faithful to the exercise does too, and each suite case it fails gives exactly what one known
// mistake gives: the mending it lacks, so that the check can name each one.
// Built once per program (PROGRAM_NAME, CASES_FILE, MISTAKE_VERSIONS: the names of its wrong
// versions, separated by commas).
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"
#include "dialogueTests.h"

namespace {

std::vector<std::string> wrongVersions()
{
    std::vector<std::string> names;
    std::istringstream list(MISTAKE_VERSIONS);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// The mistakes to check: those the cases file declares, in its order, then the wrong versions
// it does not declare. A file that cannot be read gives one mistake named after that, which
// fails.
std::vector<std::string> mistakesToCheck()
{
    std::vector<std::string> names;
    try {
        for (const KnownMistake& mistake : readCasesFile(CASES_FILE).mistakes) {
            names.push_back(mistake.name);
        }
    } catch (const CasesFileError&) {
        return {"CasesFileCannotBeRead"};
    }
    const std::set<std::string> declared(names.begin(), names.end());
    for (const std::string& version : wrongVersions()) {
        if (declared.count(version) == 0) {
            names.push_back(version);
        }
    }
    return names;
}

// The outputs that a case says the mistake gives: none, or one.
std::vector<std::string> givenOutputs(const DialogueCase& dialogueCase, const std::string& mistake)
{
    std::vector<std::string> outputs;
    for (const auto& [name, output] : dialogueCase.mistakeOutputs) {
        if (name == mistake) {
            outputs.push_back(output);
        }
    }
    return outputs;
}

class WrongVersion : public testing::TestWithParam<std::string> {};

TEST_P(WrongVersion, GivesWhatTheCasesFileSays)
{
    const std::string& mistake = GetParam();
    const CasesFile file = readCasesFile(CASES_FILE); // throws, failing the test, if unreadable
    bool declared = false;
    for (const KnownMistake& known : file.mistakes) {
        declared = declared || known.name == mistake;
    }
    EXPECT_TRUE(declared) << "the wrong version " << mistake << " is not declared in " << CASES_FILE
                          << ": add a line mistake " << mistake << " \"its hint\"";
    const std::string version = std::string(MISTAKE_VERSIONS_DIR) + "/" + mistake;
    ASSERT_TRUE(std::filesystem::exists(version))
        << "the mistake " << mistake << " has no wrong version: write tests/mistakes/" << mistake
        << ", the program with that one mistake";

    int givesLines = 0;
    for (const DialogueCase& dialogueCase : file.cases) {
        const std::vector<std::string> given = givenOutputs(dialogueCase, mistake);
        EXPECT_LE(given.size(), 1U)
            << dialogueCase.name << ": more than one gives line for " << mistake;
        const CaseOutcome outcome = runDialogueCase({version}, dialogueCase, suiteTestLimits());
        const bool endedByItself = outcome.status >= 0;
        if (!given.empty()) {
            ++givesLines;
            EXPECT_FALSE(outcome.passed())
                << dialogueCase.name << ": the wrong version passes, yet the case says what "
                << mistake << " gives";
            EXPECT_TRUE(endedByItself)
                << dialogueCase.name << ": the run of " << mistake
                << " was stopped, so its output depends on timing: remove its gives line";
            EXPECT_EQ(quotedText(outcome.output), quotedText(given.front()))
                << dialogueCase.name << ": the output of " << mistake
                << " is not what its gives line says";
        } else if (!outcome.passed() && endedByItself) {
            ADD_FAILURE() << dialogueCase.name << ": " << mistake << " fails this case ("
                          << verdictName(outcome.verdict)
                          << ") but it has no gives line; add under its output:\ngives " << mistake
                          << " " << quotedText(outcome.output);
        }
    }
    EXPECT_GT(givesLines, 0) << mistake << " shows in no case of " << CASES_FILE;
}

#ifdef AS_SET_VERSION
TEST(PROGRAM_NAME, AsSetPassesEveryExerciseCaseAndFailsOnlyWhereOneMendingShows)
{
    const CasesFile file = readCasesFile(CASES_FILE);
    for (const DialogueCase& dialogueCase : file.cases) {
        const CaseOutcome outcome =
            runDialogueCase({AS_SET_VERSION}, dialogueCase, suiteTestLimits());
        if (outcome.passed()) {
            continue;
        }
        if (dialogueCase.fixedByExercise) {
            ADD_FAILURE() << dialogueCase.name << ": the exercise as set fails this case ("
                          << verdictName(outcome.verdict) << ", output "
                          << quotedText(outcome.output)
                          << "): it checks a choice of this suite's, so mark it suite";
            continue;
        }
        std::vector<std::string> explaining;
        for (const auto& [mistake, output] : dialogueCase.mistakeOutputs) {
            if (output == outcome.output) {
                explaining.push_back(mistake);
            }
        }
        EXPECT_EQ(explaining.size(), 1U)
            << dialogueCase.name << ": the exercise as set gives " << quotedText(outcome.output)
            << ", which must be what exactly one known mistake gives, the mending it lacks";
    }
}
#endif

std::string mistakeName(const testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

} // namespace

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrongVersion);
INSTANTIATE_TEST_SUITE_P(PROGRAM_NAME, WrongVersion, testing::ValuesIn(mistakesToCheck()),
                         mistakeName);
