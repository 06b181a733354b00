#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "run/scratchFolder.h"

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

// What one run of a program may use. A zero turns a limit off.
struct RunLimits {
    std::chrono::milliseconds time{10000}; // the whole run, by the clock on the wall
    std::chrono::milliseconds idle{1500};  // neither writing nor computing: waiting in vain
    int cpuSeconds = 10;                   // CPU time of each of its processes
    std::size_t memoryBytes = std::size_t{1} << 30; // data memory of each of its processes
    std::size_t fileBytes = std::size_t{16} << 20;  // the largest file it may write
    std::size_t outputBytes = std::size_t{1} << 20; // kept of standard output
    std::size_t errorBytes = std::size_t{64} << 10; // kept of standard error
};

// The limits that the suite's own tests run its programs with: the time limit alone, and
// room for long outputs. No memory limit, since AddressSanitizer reserves terabytes of it.
RunLimits testLimits(std::chrono::milliseconds time);

// A program running in a run of its own, its standard input, output and error connected to
// pipes:
// - in a new session (no controlling terminal, its own process group), in a fresh empty
//   working directory removed afterwards, with only those three descriptors open, every
//   signal at its default and unblocked, core dumps off and the limits applied;
// - every process it starts is stopped with it: this process is a child subreaper, and ends
//   every descendant when the run is stopped. So only one program runs at a time in a
//   process.
// The destructor stops whatever is still running, so nothing is left behind on any path,
// exceptions included.
class ChildProgram {
  public:
    // `command` is the program's path and its arguments. Throws ProgramStartError when it
    // cannot be started.
    ChildProgram(const std::vector<std::string>& command, const RunLimits& limits);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Adds `text` to what is written to the program's input as it takes it; with `thenClose`,
    // its input is closed once all is written.
    void give(std::string_view text, bool thenClose = false);
    bool inputPending() const { return written < pendingInput.size(); }

    // Waits for one thing to happen (output, its input taking more, its end), at most until
    // `deadline` and never more than a tenth of a second, and takes it in. Throws
    // RunInterrupted when runs are interrupted.
    void step(std::chrono::steady_clock::time_point deadline);

    const std::string& output() const { return outputText; }
    const std::string& errors() const { return errorText; }
    // How much it wrote in all, which is more than is kept once a limit is passed.
    std::size_t outputSize() const { return outputSeen; }
    std::size_t errorsSize() const { return errorsSeen; }
    bool outputOverLimit() const { return outputSeen > outputText.size(); }
    bool errorsOverLimit() const { return errorsSeen > errorText.size(); }

    // Whether the program itself has ended, and how.
    bool ended() const { return reaped; }
    bool exitedNormally() const;
    int exitCode() const;
    int signalNumber() const;

    // Whether it has neither written nor used the CPU for `limit` (checked every tenth of a
    // second at most).
    bool idleFor(std::chrono::milliseconds limit);
    // How long it has run.
    std::chrono::duration<double> elapsed() const;

    // After its end: takes in what its pipes still hold, for at most `grace` (a process it
    // started may hold them open), then stops every process it started.
    void drain(std::chrono::milliseconds grace);
    // Stops it and every process it started, now. Nothing more is read after that.
    void stop();

  private:
    RunLimits limits;
    std::unique_ptr<ScratchFolder> scratch;
    pid_t pid = -1;
    int pidFd = -1;
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
    bool reaped = false;
    bool stopped = false;
    int waitStatus = 0;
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
    unsigned long long lastCpuTicks = 0;

    void start(const std::vector<std::string>& command);
    void writeInput();
    void tryReap();
};
