/*
 * Runs every built program on a repeatable set of hostile inputs and asks the table of judges,
 * through faultOf, whether each run went wrong. The inputs come from hostileInputs with a seed
 * taken from the program's name, so a failing input can be made again. Demonstrations get 40
 * inputs and other kinds 300, each run limited to ten seconds. The first three faults of a program
 * are reported, each with its input kept in a file, the fault count must be zero, and the mean
 * time per run is recorded and printed. A second test checks that seeds and input sets are
 * repeatable and varied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "builtPrograms.h"
#include "hostileInputs.h"
#include "run/runProgram.h"
#include "runJudge.h"

namespace {

// The input count is chosen by the judge's kind: a demonstration is judged against one fixed
// output, so it gets fewer inputs than the other kinds.
constexpr int inputsPerDialogue = 300;
constexpr int inputsPerDemonstration = 40;
constexpr auto timeLimit = std::chrono::seconds(10);

// Keeps a failing input whole in a file, to be turned into a transcript case, and gives a
// shortened copy for the failure message.
std::string keepFailedInput(const std::string& program, std::size_t index, const std::string& input)
{
    // Made on every call, so that the first failure of a run can write its file.
    std::filesystem::create_directories(FAILED_INPUTS_DIR);
    const std::string path =
        std::string(FAILED_INPUTS_DIR) + "/" + program + "-" + std::to_string(index) + ".txt";
    std::ofstream(path, std::ios::binary) << input;
    // Only the message is cut, to its first 400 characters plus "..."; the file holds every byte.
    const std::string shown = input.size() > 400 ? input.substr(0, 400) + "..." : input;
    return testing::PrintToString(shown) + "\n(whole input, " + std::to_string(input.size()) +
           " bytes: " + path + ")";
}

// The seed of a program's inputs, from its name by the 32-bit FNV-1a hash, written out so
// that the inputs are the same with every compiler and standard library.
unsigned int seedOf(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // The 32-bit hash is reduced to a seed from 0 to 999; an empty name leaves the offset basis,
    // giving 2166136261 % 1000 = 261.
    return static_cast<unsigned int>(hash % 1000u);
}

class Robustness : public testing::TestWithParam<BuiltProgram> {};

TEST_P(Robustness, HostileInputs)
{
    const BuiltProgram& program = GetParam();
    const Judge* judge = judgeOf(program.name);
    ASSERT_NE(judge, nullptr) << program.name << " has no entry in the table of judges";
    // A program listed with one kind but judged as another would be held to the wrong rules.
    ASSERT_EQ(judge->kind, program.kind) << "deliverables.txt gives another kind";
    const unsigned int seed = seedOf(program.name);
    const auto inputs = hostileInputs(seed, judge->kind == "demonstration" ? inputsPerDemonstration
                                                                           : inputsPerDialogue);
    int faults = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ProgramRun run = runProgram(program.path, inputs[i], timeLimit);
        const std::string fault = faultOf(*judge, run);
        // The short-circuit keeps faults counting only failing runs; every one is counted, but
        // only the first three are reported and kept.
        if (!fault.empty() && ++faults <= 3) {
            ADD_FAILURE() << program.name << " " << fault << "\n(input " << i << " of seed " << seed
                          << ")"
                          << "\ninput: " << keepFailedInput(program.name, i, inputs[i]);
        }
    }
    // Timed over the whole loop, then divided by the number of inputs to give a mean per run.
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(faults, 0) << "of " << inputs.size() << " inputs";
    RecordProperty("inputs", static_cast<int>(inputs.size()));
    RecordProperty("millisecondsPerRun",
                   std::to_string(elapsed.count() / static_cast<double>(inputs.size())));
    std::cout << program.name << ": " << inputs.size() << " inputs, "
              << elapsed.count() / static_cast<double>(inputs.size()) << " ms per run\n";
}

std::string programName(const testing::TestParamInfo<BuiltProgram>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Robustness, testing::ValuesIn(builtPrograms), programName);

// The input set stays the same from run to run, so a failure can be repeated.
TEST(HostileInputs, AreRepeatableAndVaried)
{
    EXPECT_EQ(seedOf("powerbill"), seedOf("powerbill"));
    // An empty name never enters the loop, so its seed is the offset basis reduced.
    EXPECT_EQ(seedOf(""), 2166136261u % 1000u);
    EXPECT_EQ(seedOf("a"), 0xe40c292cu % 1000u); // the published FNV-1a value of "a"
    const auto inputs = hostileInputs(7, 300);
    EXPECT_EQ(inputs, hostileInputs(7, 300));
    EXPECT_NE(inputs, hostileInputs(8, 300));
    // The first input is the empty one, so input that ends at once is always tried.
    EXPECT_EQ(inputs.front(), "");
    const auto has = [&](auto predicate) {
        return std::any_of(inputs.begin(), inputs.end(), predicate);
    };
    EXPECT_TRUE(has([](const std::string& s) { return s.find('\0') != std::string::npos; }));
    EXPECT_TRUE(has([](const std::string& s) { return s.size() > 2000; }));
    EXPECT_TRUE(has([](const std::string& s) { return !s.empty() && s.back() != '\n'; }));
    EXPECT_TRUE(has([](const std::string& s) { return s.find("nan") != std::string::npos; }));
}

} // namespace
