// The reporting process's watch of its workers: a report counts only when its worker exited by
// itself with status 0 after a whole, well-formed report; a worker that was killed, stopped,
// ended early or wrote anything else gets its problem said, and nothing it told counts.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "check/wire.h"
#include "check/workers.h"
#include "run/processTree.h"
#include "run/scratchFolder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> caseNames = {"One", "Two"};

// Writes all of `text`, looping because one write may take only part of it; it gives up without a
// word when a write fails or writes nothing.
void send(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

// A CaseResult with only its name set, framed by caseMessage, stands for a passed case.
std::string passedCase(const std::string& name)
{
    CaseResult result;
    result.name = name;
    return caseMessage(result);
}

// Both cases in the order of caseNames, then the end message: the report a worker must write for
// its end to count.
std::string wholeReport()
{
    SubmissionResult end;
    return passedCase("One") + passedCase("Two") + endMessage(end);
}

// What a worker does, and what its end must be.
struct Behaviour {
    std::string name;
    // Runs in the worker and gets the descriptor the pool hands it, which the report is written
    // to.
    void (*act)(int fd);
    bool counts;
    std::string problem; // the start of what its submission is told
};

// googletest calls this to print the parameter, so only its name is shown in names and failures.
void PrintTo(const Behaviour& behaviour, std::ostream* os)
{
    *os << behaviour.name;
}

const Behaviour behaviours[] = {
    {"WholeReport", [](int fd) { send(fd, wholeReport()); }, true, ""},
    {"KilledAfterItsReport",
     [](int fd) {
         send(fd, wholeReport());
         // The report is already whole here, so only the killing keeps it from counting.
         raise(SIGKILL);
     },
     false, "the worker that checked it was killed by SIGKILL"},
    {"Stopped",
     [](int fd) {
         send(fd, passedCase("One"));
         // The expected problem names the stop, so the pool ends this worker without waiting for
         // the second case.
         raise(SIGSTOP);
         send(fd, passedCase("Two"));
     },
     false, "the worker that checked it was stopped by SIGSTOP"},
    {"OtherExitStatus",
     [](int fd) {
         send(fd, wholeReport());
         // _exit ends the process at once with status 3, which the expected problem quotes.
         _exit(3);
     },
     false, "the worker that checked it ended with status 3"},
    {"EndsEarly", [](int fd) { send(fd, passedCase("One")); }, false,
     "the worker that checked it ended before its report was complete"},
    {"Garbage", [](int fd) { send(fd, "23 passed, 0 failed\n"); }, false,
     "the worker that checked it wrote a report that cannot be read"},
    {"CaseOutOfOrder", [](int fd) { send(fd, passedCase("Two") + passedCase("One")); }, false,
     "the worker that checked it wrote a report that cannot be read: it told of a case that is "
     "not the next one"},
    {"MoreAfterItsEnd", [](int fd) { send(fd, wholeReport() + passedCase("One")); }, false,
     "the worker that checked it wrote a report that cannot be read: it wrote on after its end"},
    {"HugeLength", [](int fd) { send(fd, "99999999999999:"); }, false,
     "the worker that checked it wrote a report that cannot be read"},
    {"LeavesAProcessHoldingItsPipe",
     [](int fd) {
         send(fd, wholeReport());
         // The child keeps the pipe open after the worker exits with status 0; the report still
         // counts, and descendants() must find the child ended.
         if (fork() == 0) {
             pause(); // holds the pipe open; ended by the reporting process
         }
     },
     true, ""},
};

class WorkerEnds : public testing::TestWithParam<Behaviour> {};

TEST_P(WorkerEnds, CountOnlyAfterAWholeReportAndANormalExit)
{
    // Processes orphaned by a worker are reparented to this process, so descendants() can see any
    // left running.
    becomeSubreaper(); // what a worker leaves comes here, to be ended by the pool
    const Behaviour& behaviour = GetParam();
    ScratchFolder checkFolder;
    std::vector<Message> messages;
    std::vector<WorkerEnd> ends;
    Workers workers(1, 1, caseNames, checkFolder.path(),
                    [&](std::size_t, const std::string&, int fd) { behaviour.act(fd); });
    workers.run([&](std::size_t, const Message& message) { messages.push_back(message); },
                [&](std::size_t, const WorkerEnd& end) { ends.push_back(end); });
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].counts, behaviour.counts) << ends[0].problem;
    // rfind at position 0 finds `behaviour.problem` only as a prefix; an empty expected problem
    // matches any text.
    EXPECT_EQ(ends[0].problem.rfind(behaviour.problem, 0), 0u) << ends[0].problem;
    EXPECT_FALSE(ends[0].interrupted);
    EXPECT_TRUE(fs::is_empty(checkFolder.path())) << "the worker's folder was left";
    EXPECT_TRUE(descendants().empty()) << "a process of the worker was left running";
}

// Each test is named after its behaviour, for instance
// Workers/WorkerEnds.CountOnlyAfterAWholeReportAndANormalExit/Garbage.
INSTANTIATE_TEST_SUITE_P(Workers, WorkerEnds, testing::ValuesIn(behaviours),
                         [](const testing::TestParamInfo<Behaviour>& param) {
                             return param.param.name;
                         });

TEST(Workers, RunInTheOrderGivenAndEachInAFolderOfItsOwn)
{
    ScratchFolder checkFolder;
    std::vector<std::size_t> ended;
    Workers workers(5, 2, caseNames, checkFolder.path(),
                    [&](std::size_t index, const std::string& folder, int fd) {
                        // Worker 0 must get "<checkFolder>/1", worker 4 gets "<checkFolder>/5";
                        // any other folder, or one that does not exist, ends the worker with
                        // status 4, so its end does not count.
                        if (folder != checkFolder.path() + "/" + std::to_string(index + 1) ||
                            !fs::is_directory(folder)) {
                            _exit(4);
                        }
                        send(fd, wholeReport());
                    });
    workers.run([](std::size_t, const Message&) {},
                [&](std::size_t index, const WorkerEnd& end) {
                    EXPECT_TRUE(end.counts) << end.problem;
                    ended.push_back(index);
                });
    // All five workers must have ended, and each end must have counted.
    EXPECT_EQ(ended.size(), 5u);
    EXPECT_TRUE(fs::is_empty(checkFolder.path()));
}

} // namespace
