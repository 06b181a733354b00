#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "run/processTree.h"
#include "run/runLimits.h"
#include "run/scratchFolder.h"
#include "sandbox/sandbox.h"

// A program that could not be started at all, with the reason said for the person who wrote
// it (a directory, no execute bit, a #! line that does not work): not an exit status.
class ProgramStartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The check was interrupted (Ctrl-C, SIGTERM) while a program ran; the program and everything
// it started have been stopped by the time this reaches the caller.
class RunInterrupted : public std::runtime_error {
  public:
    RunInterrupted() : std::runtime_error("interrupted") {}
};

// Asks every running ChildProgram to stop and throw RunInterrupted at its next step. Safe to
// call from a signal handler.
void interruptRuns();
bool runsInterrupted();

// A program running in a run of its own, its standard input, output and error connected to
// pipes:
// - in its sandbox (see SandboxPlan and Isolation), in a new session (no controlling terminal,
//   its own process group), in a fresh scratch folder removed afterwards, with only those
//   three descriptors open, every signal at its default and unblocked, core dumps off;
// - within its limits, which count all its processes together: this process watches the whole
//   tree of the run and stops it as soon as it passes one;
// - every process it starts is stopped with it: this process is a child subreaper, and ends
//   every descendant when the run is stopped. So only one program runs at a time in a
//   process.
// The destructor stops whatever is still running, so nothing is left behind on any path,
// exceptions included.
class ChildProgram {
  public:
    // `command` is the program's path and its arguments, as the sandbox shows them. Throws
    // ProgramStartError when it cannot be started, and SandboxError when its sandbox cannot be
    // made.
    ChildProgram(const std::vector<std::string>& command, const RunLimits& limits,
                 const SandboxPlan& sandbox = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Adds `text` to what is written to the program's input as it takes it; with `thenClose`,
    // its input is closed once all is written.
    void give(std::string_view text, bool thenClose = false);
    bool inputPending() const { return written < pendingInput.size(); }

    // Waits for one thing to happen (output, its input taking more, its end), at most until
    // `deadline` and never more than a tenth of a second, and takes it in; looks at the run's
    // use of its limits on the way. Throws RunInterrupted when runs are interrupted.
    void step(std::chrono::steady_clock::time_point deadline);

    const std::string& output() const { return outputText; }
    const std::string& errors() const { return errorText; }
    // How much it wrote in all, which is more than is kept once a limit is passed.
    std::size_t outputSize() const { return outputSeen; }
    std::size_t errorsSize() const { return errorsSeen; }
    bool outputOverLimit() const { return outputSeen > outputText.size(); }
    bool errorsOverLimit() const { return errorsSeen > errorText.size(); }

    // Whether the program itself has ended, and how.
    bool ended() const { return programEnded; }
    bool exitedNormally() const;
    int exitCode() const;
    int signalNumber() const;

    // The limit the run passed, if it did: seen while it ran (the run is then stopped), or,
    // once it has ended and been drained, the limit it ended on (SIGXCPU, SIGXFSZ, a fork
    // refused on the process limit).
    LimitPassed limitPassed() const { return passed; }

    // Whether it has neither written nor used the CPU for `limit` (checked every tenth of a
    // second at most).
    bool idleFor(std::chrono::milliseconds limit);
    // Whether it waits where only what this process does can wake it, with nothing left to
    // write to its input: every process of the run asleep, seen so twice in a row with none of
    // them woken in between, and either reading its standard input (it waits for more input
    // than it was given), or, none of them reading it or handling a signal, reading other pipes,
    // waiting for a child or paused (it waits for ever: only a signal can end it). Tells at once
    // what `idleFor` tells only after its limit; nothing where the kernel does not show it, so
    // that `idleFor` stays the rule for what cannot be seen.
    enum class Waiting { No, ForInput, ForEver };
    Waiting waits();
    // How long it has run.
    std::chrono::duration<double> elapsed() const;

    // After its end: takes in what its pipes still hold, for at most `grace` (a process it
    // started may hold them open), then stops every process it started.
    void drain(std::chrono::milliseconds grace);
    // Stops it and every process it started, now. Nothing more is read after that.
    void stop();

  private:
    RunLimits limits;
    SandboxPlan plan;
    std::unique_ptr<ScratchFolder> scratch;
    std::string home; // the program's working folder, in the scratch
    pid_t pid = -1;   // the child of this process: the program or its sandbox's supervisor
    int pidFd = -1;
    int statusFd = -1;   // with namespaces: the program's end, from its supervisor
    int scratchFd = -1;  // with namespaces: its scratch folder's file system in memory
    int supervisors = 0; // generations of the sandbox's own processes below this one
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
    bool programEnded = false;
    bool childReaped = false;
    bool stopped = false;
    int waitStatus = 0;
    long long programCpuMicroseconds = 0;
    LimitPassed passed = LimitPassed::None;
    std::string pendingInput;
    std::size_t written = 0;
    bool closeWhenWritten = false;
    std::string outputText;
    std::string errorText;
    std::size_t outputSeen = 0;
    std::size_t errorsSeen = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastActivity;
    std::chrono::steady_clock::time_point lastLook;
    std::chrono::steady_clock::time_point lastScratchLook;
    std::chrono::steady_clock::time_point lastProportionalLook;
    TreeUsage usage;
    // The CPU time of each process of the run seen so far, by its pid and start, at its highest,
    // and their sum: what the run has used, counted even for a process whose parent never reaped
    // it (its time would then not reach the parent's account of its children's).
    std::map<std::pair<pid_t, unsigned long long>, unsigned long long> cpuSeen;
    unsigned long long runCpuTicks = 0;
    unsigned long long lastCpuTicks = 0;
    long peakTasks = 0;
    std::size_t largestFile = 0;
    ino_t inputPipe = 0; // the inode of its standard input's pipe
    // The last look at whether it sleeps: when, at which processes, and what it saw.
    RunSleep lastSleep;
    std::chrono::steady_clock::time_point sleepSeenAt;
    std::chrono::steady_clock::time_point lastSleepLook;
    std::vector<pid_t> sleepingPrograms;
    bool scratchFilled = false;

    void start(const std::vector<std::string>& command);
    void makeScratch();
    void writeInput();
    void takeProgramEnd();
    bool watchesLimits() const;
    void look();
    void lookAtScratch();
    void passLimit(LimitPassed limit);
    void judgeEndedOnLimit();
};
