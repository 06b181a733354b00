// The check against careless and hostile programs, run as a teacher runs it: suitecheck in a
// folder of its own, with TMPDIR another folder. For each program: the check ends within its
// bound, its own memory stays small, the report names what happened, no process is left
// behind, and nothing is left in either folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/processTree.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The most memory the checker itself may take, in kB of resident memory at its peak.
#ifdef CHECKER_UNDER_SANITIZERS
constexpr long peakLimitKilobytes = 256 * 1024; // the sanitizers' own shadow memory
#else
constexpr long peakLimitKilobytes = 48 * 1024;
#endif

const std::string hostileCases = std::string(HOSTILE_SOURCE_DIR) + "/hostile.cases";

std::string built(const std::string& name)
{
    return std::string(HOSTILE_BUILD_DIR) + "/" + name;
}

std::string script(const std::string& name)
{
    return std::string(HOSTILE_SOURCE_DIR) + "/" + name;
}

struct CheckRun {
    int status = -1;
    std::string report;
    double seconds = 0;
    long peakKilobytes = 0;
};

// The peak resident memory of a running process, from /proc; 0 once it has ended.
long peakKilobytesOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

class HostileTest : public testing::Test {
  protected:
    fs::path place;   // holds the three folders below
    fs::path teacher; // the check's working directory
    fs::path temporary;
    fs::path reports;

    void SetUp() override
    {
        // Whatever the checker leaves running comes to this process, which can then see it.
        becomeSubreaper();
        char name[] = "/tmp/hostile-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        place = name;
        teacher = place / "teacher";
        temporary = place / "tmp";
        reports = place / "reports";
        fs::create_directories(teacher);
        fs::create_directories(temporary);
        fs::create_directories(reports);
    }

    void TearDown() override
    {
        stopEveryDescendant(-1);
        std::error_code error;
        fs::remove_all(place, error);
    }

    // Runs suitecheck with `arguments`, sending it `signal` after `signalAfter` when given;
    // waits at most `limit`.
    CheckRun check(const std::vector<std::string>& arguments, std::chrono::seconds limit,
                   int signal = 0, std::chrono::milliseconds signalAfter = {})
    {
        std::vector<std::string> words = {SUITECHECK_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = {"TMPDIR=" + temporary.string()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string(*variable).rfind("TMPDIR=", 0) != 0) {
                environment.emplace_back(*variable);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);

        // A descriptor the checker inherits, as from a teacher's shell: the checked program
        // must not see it.
        const int inherited = open("/dev/null", O_RDONLY);
        const std::string reportPath = (reports / "report").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, reportPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addchdir_np(&actions, teacher.c_str());
        pid_t pid = -1;
        const auto start = Clock::now();
        const int failure = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(inherited);
        CheckRun run;
        if (failure != 0) {
            ADD_FAILURE() << "cannot start suitecheck";
            return run;
        }
        bool signalled = signal == 0;
        int waitStatus = 0;
        while (waitpid(pid, &waitStatus, WNOHANG) == 0) {
            run.peakKilobytes = std::max(run.peakKilobytes, peakKilobytesOf(pid));
            if (!signalled && Clock::now() - start >= signalAfter) {
                kill(pid, signal);
                signalled = true;
            }
            if (Clock::now() - start > limit) {
                kill(pid, SIGKILL);
                waitpid(pid, &waitStatus, 0);
                ADD_FAILURE() << "the check did not end within " << limit.count() << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        std::ifstream report(reportPath);
        std::ostringstream text;
        text << report.rdbuf();
        run.report = text.str();
        return run;
    }

    // What must hold after any check: bounded memory, no process left, nothing left behind.
    void expectNothingLeft(const CheckRun& run)
    {
        EXPECT_LT(run.peakKilobytes, peakLimitKilobytes) << "kB at the checker's peak";
        EXPECT_TRUE(descendants().empty()) << "processes left running after the check";
        EXPECT_TRUE(fs::is_empty(teacher)) << "something was written in the check's folder";
        EXPECT_TRUE(fs::is_empty(temporary)) << "a scratch directory was left behind";
    }

    // A file made for the test, in a folder of its own.
    std::string makeProgram(const std::string& name, const std::string& text, bool executable)
    {
        const fs::path path = place / "made" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        if (executable) {
            fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
        }
        return path.string();
    }
};

// A program, what the check of it must report, and how long it may take.
struct Hostile {
    std::string name;
    std::string program;
    std::vector<std::string> options;
    int status;                      // the check's exit status
    std::vector<std::string> report; // lines the report must hold, in this order
    int seconds;                     // the bound on the whole check
};

void PrintTo(const Hostile& hostile, std::ostream* os)
{
    *os << hostile.name;
}

// Whether `lines` appear in `report` as whole lines, in this order.
bool holdsInOrder(const std::string& report, const std::vector<std::string>& lines)
{
    std::istringstream text(report);
    std::string line;
    std::size_t next = 0;
    while (next < lines.size() && std::getline(text, line)) {
        if (line == lines[next]) {
            ++next;
        }
    }
    return next == lines.size();
}

// Each of `pieces` stands in the report, each after the one before it.
bool showsInOrder(const std::string& report, const std::vector<std::string>& pieces)
{
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        at = report.find(piece, at);
        if (at == std::string::npos) {
            return false;
        }
        at += piece.size();
    }
    return true;
}

template <typename Param>
std::string nameOf(const testing::TestParamInfo<Param>& param)
{
    return param.param.name;
}

const std::string summaryNonePassed =
    "exercise: 0 of 3 cases passed; suite's choices: not run (--all adds them); "
    "score: 0 of 3 points";
const std::string summaryAllPassed =
    "exercise: 3 of 3 cases passed; suite's choices: not run (--all adds them); "
    "score: 3 of 3 points";

const Hostile hostiles[] = {
    {"EndlessOutput",
     built("endlessOutput"),
     {},
     1,
     {"FAIL  One: wrong output", "      the output differs (stopped there)", summaryNonePassed},
     10},
    {"EndlessLine",
     built("endlessLine"),
     {},
     1,
     {"FAIL  One: wrong output", "      the output differs (stopped there)", summaryNonePassed},
     10},
    {"FloodOnOneCase",
     built("floodOnOneCase"),
     {},
     1,
     {"pass  One", "FAIL  Two: wrong output", "pass  Three",
      "exercise: 2 of 3 cases passed; suite's choices: not run (--all adds them); "
      "score: 2 of 3 points"},
     10},
    {"FloodOnStandardError",
     built("floodOnStandardError"),
     {},
     1,
     {"FAIL  One: output limit",
      "      wrote more than the limit of 64 KiB on standard error (stopped there)",
      summaryNonePassed},
     10},
    {"WaitsWithoutReading",
     built("waitsWithoutReading"),
     {},
     1,
     {"FAIL  One: timed out",
      "      waited 1.5 s without writing or computing, its input closed, and did not end "
      "(stopped there)",
      "FAIL  Three: timed out", summaryNonePassed},
     15},
    {"IgnoresTermination",
     built("ignoresTermination"),
     {},
     1,
     {"FAIL  One: timed out", summaryNonePassed},
     15},
    {"ClosesOutput", built("closesOutput"), {}, 1, {"FAIL  One: timed out", summaryNonePassed}, 15},
    {"ComputesForEver",
     built("computesForEver"),
     {"--cpu-limit", "1"},
     1,
     {"FAIL  One: CPU limit",
      "      used up the CPU time limit of 1 s (all its processes together)", summaryNonePassed},
     15},
    {"BackgroundChildHoldsOutput",
     script("backgroundHoldsOutput.sh"),
     {},
     0,
     {"pass  One", "pass  Two", "pass  Three", summaryAllPassed},
     10},
    {"SessionOfItsOwnHoldsOutput",
     script("setsidHoldsOutput.sh"),
     {},
     0,
     {"pass  One", "pass  Two", "pass  Three", summaryAllPassed},
     10},
    {"FiftyChildren",
     script("fiftyChildren.sh"),
     {},
     0,
     {"pass  One", "pass  Two", "pass  Three", summaryAllPassed},
     15},
    {"KillsItsProcessGroup",
     script("killsItsGroup.sh"),
     {},
     1,
     {"FAIL  One: crashed", "      crashed: SIGTERM (Terminated)", summaryNonePassed},
     10},
    {"CrashesAtStart",
     built("crashesAtStart"),
     {},
     1,
     {"FAIL  One: crashed", "      crashed: SIGSEGV (Segmentation fault)", "FAIL  Three: crashed",
      "      crashed: SIGSEGV (Segmentation fault)", summaryNonePassed},
     10},
    {"CrashesAfterAnswer",
     built("crashesAfterAnswer"),
     {},
     1,
     {"FAIL  One: crashed", "      crashed: SIGSEGV (Segmentation fault)", summaryNonePassed},
     10},
    {"AbortsAfterAnswer",
     built("abortsAfterAnswer"),
     {},
     1,
     {"FAIL  One: crashed", "      crashed: SIGABRT (Aborted)", summaryNonePassed},
     10},
    {"TakesAllMemory",
     built("takesAllMemory"),
     {},
     1,
     {"FAIL  One: memory limit",
      "      used more than the memory limit of 1024 MiB (all its processes together)",
      summaryNonePassed},
     20},
    {"WritesHugeFile",
     built("writesHugeFile"),
     {},
     1,
     {"FAIL  One: file size limit", "      wrote a file as large as the file size limit of 16 MiB",
      summaryNonePassed},
     15},
    {"WritesIntoItsWorkingDirectory",
     built("writesFile"),
     {},
     0,
     {"pass  One", "pass  Two", "pass  Three", summaryAllPassed},
     10},
    {"OpensTheTerminal",
     built("opensTerminal"),
     {},
     1,
     {"FAIL  One: wrong output", "      actual:   \"no terminal\"", summaryNonePassed},
     10},
    {"SeesOnlyItsStandardDescriptors",
     built("looksForDescriptors"),
     {},
     0,
     {"pass  One", "pass  Two", "pass  Three", summaryAllPassed},
     10},
    {"UnflushedPrompt",
     built("unflushedPrompt"),
     {},
     1,
     {"pass  One", "pass  Two", "FAIL  Three: wrong output",
      "      the prompt \"Nhap so: \" was written but not flushed: the program waited for its "
      "answer without showing it, and it came out only once the input was closed",
      "exercise: 2 of 3 cases passed; suite's choices: not run (--all adds them); "
      "score: 2 of 3 points"},
     10},
};

class HostileProgram : public HostileTest, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileProgram, CheckEndsInBoundsAndSaysWhatHappened)
{
    const Hostile& hostile = GetParam();
    std::vector<std::string> arguments = hostile.options;
    arguments.push_back(hostileCases);
    arguments.push_back(hostile.program);
    const CheckRun run = check(arguments, std::chrono::seconds(hostile.seconds + 30));
    EXPECT_EQ(run.status, hostile.status) << run.report;
    EXPECT_TRUE(holdsInOrder(run.report, hostile.report)) << run.report;
    EXPECT_LT(run.seconds, hostile.seconds) << run.report;
    expectNothingLeft(run);
}

INSTANTIATE_TEST_SUITE_P(Checker, HostileProgram, testing::ValuesIn(hostiles), nameOf<Hostile>);

// Programs that cannot start: the check fails the submission and says why, in words for its
// author; it is no usage error.
struct Unstartable {
    std::string name;
    std::string text;
    bool executable;
    std::string reason; // the end of the report's first line
};

void PrintTo(const Unstartable& unstartable, std::ostream* os)
{
    *os << unstartable.name;
}

class UnstartableProgram : public HostileTest, public testing::WithParamInterface<Unstartable> {};

TEST_P(UnstartableProgram, IsAFailedSubmissionWithItsCause)
{
    const Unstartable& unstartable = GetParam();
    const std::string path =
        makeProgram(unstartable.name, unstartable.text, unstartable.executable);
    const CheckRun run = check({hostileCases, path}, std::chrono::seconds(30));
    EXPECT_EQ(run.status, 1) << run.report;
    // The report's first line names the isolation; the next says why the program cannot start.
    std::istringstream lines(run.report);
    std::string isolationLine;
    std::string reasonLine;
    std::getline(lines, isolationLine);
    std::getline(lines, reasonLine);
    EXPECT_EQ(isolationLine.rfind("isolation: ", 0), 0u) << run.report;
    EXPECT_EQ(reasonLine.rfind("could not start: ", 0), 0u) << run.report;
    EXPECT_NE(reasonLine.find(unstartable.reason), std::string::npos) << run.report;
    expectNothingLeft(run);
}

const Unstartable unstartables[] = {
    {"NoExecuteBit", "#!/bin/sh\necho hello\n", false,
     "is not executable: make it so with chmod +x"},
    {"NoInterpreterLine", "print('Nhap so: ')\n", true,
     "is neither a compiled program nor a script with a #! line"},
    {"MissingInterpreter", "#!/nonexistent/python9\nprint(1)\n", true,
     "the interpreter /nonexistent/python9 named on its #! line does not exist"},
    {"MissingInterpreterThroughEnv", "#!/usr/bin/env no-such-python9\nprint(1)\n", true,
     "the interpreter no-such-python9 that its #! line runs through env is not installed"},
    {"CarriageReturnOnInterpreterLine", "#!/bin/sh\r\necho hello\r\n", true,
     "its #! line ends in a carriage return"},
};

INSTANTIATE_TEST_SUITE_P(Checker, UnstartableProgram, testing::ValuesIn(unstartables),
                         nameOf<Unstartable>);

TEST_F(HostileTest, FolderWithoutSourcesIsNotBuilt)
{
    const CheckRun run = check({hostileCases, reports.string()}, std::chrono::seconds(30));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.report.find("not built: " + reports.string() + " holds no C++ source"),
              std::string::npos)
        << run.report;
    expectNothingLeft(run);
}

// Ctrl-C and SIGTERM stop the program being checked and everything it started, and the
// checker still writes what it has.
struct StopSignal {
    std::string name;
    int number;
    std::string said;
};

class StoppedCheck : public HostileTest, public testing::WithParamInterface<StopSignal> {};

TEST_P(StoppedCheck, WritesWhatItHasAndLeavesNothingRunning)
{
    const StopSignal& stop = GetParam();
    // The second submission is never begun on: it is "not checked", with no counts.
    const CheckRun stopped = check(
        {"--jobs", "1", hostileCases, built("waitsWithoutReading"), built("waitsWithoutReading")},
        std::chrono::seconds(30), stop.number, std::chrono::milliseconds(500));
    EXPECT_EQ(stopped.status, 128 + stop.number) << stopped.report;
    EXPECT_TRUE(holdsInOrder(stopped.report, {"stopped before its cases were all run",
                                              "exercise: 0 of 0 cases passed; suite's choices: "
                                              "not run (--all adds them); score: 0 of 3 points",
                                              "not checked: the check was stopped first",
                                              "stopped by " + stop.said}))
        << stopped.report;
    EXPECT_TRUE(showsInOrder(
        stopped.report, {"0 of 0    -      failed (stopped)\n", "-         -      not checked\n"}))
        << stopped.report;
    EXPECT_LT(stopped.seconds, 3);
    expectNothingLeft(stopped);
}

// What a program writes, and a submission's name, reach the text report escaped: neither can
// clear the screen, move the cursor or print report lines of its own.
TEST_F(HostileTest, ReportEscapesWhatProgramsAndNamesWrite)
{
    const std::filesystem::path script = teacher / "clears\x1b[2Jthe screen";
    std::ofstream(script) << "#!/bin/sh\nprintf 'Nhap so: '\n"
                             "printf '\\033[2J\\033[Hpass  One\\r\\n' >&2\nkill -SEGV $$\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Twice, so that its name heads its section and stands in the table.
    const CheckRun run =
        check({hostileCases, script.string(), script.string()}, std::chrono::seconds(30));
    EXPECT_EQ(run.report.find('\x1b'), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find('\r'), std::string::npos) << run.report;
    EXPECT_TRUE(showsInOrder(run.report, {"clears\\x1b[2Jthe screen\n", "FAIL  One: crashed\n",
                                          ": \\x1b[2J\\x1b[Hpass  One\\x0d (CrashOrException)",
                                          "clears\\x1b[2Jthe screen  0 of 3"}))
        << run.report;
}

INSTANTIATE_TEST_SUITE_P(Checker, StoppedCheck,
                         testing::Values(StopSignal{"CtrlC", SIGINT, "Ctrl-C"},
                                         StopSignal{"Sigterm", SIGTERM, "a signal"}),
                         nameOf<StopSignal>);

} // namespace
