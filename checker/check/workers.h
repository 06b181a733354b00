#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "check/wire.h"

// How a worker's check of one submission ended, as the reporting process judges it.
struct WorkerEnd {
    // Its report counts: it exited by itself, with status 0, after a whole and well-formed
    // report (see ReportReader).
    bool counts = false;
    bool interrupted = false; // the check was stopped (Ctrl-C, SIGTERM) and the worker with it
    std::string problem;      // when it does not count: what happened, in one line
};

// The worker processes of a check. Each checks one submission in a process of its own, in a
// folder of its own, and tells this process, the reporting one, its cases through a pipe as
// they end. A worker is watched as a process, not through the end of its pipe: one that is
// killed, stopped, dies or writes what is not a report is ended, its report does not count, and
// its submission is told what happened. Its folder is removed by this process, whatever became
// of it; a folder that cannot be removed is said in one line on standard error.
class Workers {
  public:
    // Checks submission `index` in the worker's process: its scratch goes in `folder`, its
    // report to `reportFd`. What it throws ends the worker with status 1.
    using Check = std::function<void(std::size_t index, const std::string& folder, int reportFd)>;

    // `caseNames`: the cases every submission's report tells of, in order. The workers'
    // folders are made in `checkFolder`.
    Workers(std::size_t submissions, std::size_t jobs, std::vector<std::string> caseNames,
            std::string checkFolder, Check check);

    // Runs every submission's worker, `jobs` at a time, in the order given. `onMessage` gets
    // each message of a report as it comes; `onEnd` each worker's end, once its folder is
    // removed. Returns when every worker has ended; once the check is stopped (stopWorkers),
    // no new worker starts, and those still running are killed if they have not ended within
    // `stopGrace`.
    void run(const std::function<void(std::size_t, const Message&)>& onMessage,
             const std::function<void(std::size_t, const WorkerEnd&)>& onEnd);

  private:
    std::size_t count;
    std::size_t jobs;
    std::vector<std::string> names;
    std::string folder;
    Check check;
};

// Stops the check: passes `signal` on to every worker, and no new worker starts. Safe to call
// from a signal handler.
void stopWorkers(int signal);
bool workersStopped();
