/*
 * Runs each submission's check in a forked worker process, up to a set number at once. Each worker
 * is followed through both its report pipe and its process state. Workers::run loops: it starts
 * workers, then polls every pipe and, where the system has one, a pidfd that wakes it on exit. It
 * then reads reports into each worker's ReportReader and reaps exits with waitid. A worker is
 * finished only once it has exited and its pipe is closed, so its whole report is read before
 * judge decides whether it counts. The worker pids and the stop signal are file-level variables,
 * so a signal handler can reach them through stopWorkers.
 */
#include "check/workers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/processTree.h"
#include "run/scratchFolder.h"
#include "run/signalNames.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long workers have to end by themselves once the check is stopped; and how long the
// pipe of a worker that has exited may stay open (only a process it left could hold it).
constexpr std::chrono::milliseconds stopGrace{2000};
constexpr std::chrono::milliseconds pipeGrace{1000};

// This is set by stopWorkers and stays 0 until then; workersStopped tests it against 0.
volatile std::sig_atomic_t stopSignal = 0;
// The workers, for a signal handler to pass a signal on to.
constexpr int mostWorkers = 256;
// A fixed array lets stopWorkers walk it without allocating, and 0 marks a free slot. Since jobs
// is clamped to mostWorkers and each pid is forgotten when its worker exits, there are enough
// slots.
volatile pid_t workerPids[mostWorkers] = {};

void remember(pid_t pid)
{
    for (int i = 0; i < mostWorkers; ++i) {
        if (workerPids[i] == 0) {
            workerPids[i] = pid;
            return;
        }
    }
}

void forget(pid_t pid)
{
    // Every slot holding the pid is cleared, not just the first.
    for (int i = 0; i < mostWorkers; ++i) {
        if (workerPids[i] == pid) {
            workerPids[i] = 0;
        }
    }
}

// Holds one running worker's state. `exited` and `pipeFd` together decide when the worker is
// finished.
struct Worker {
    std::size_t index = 0;
    std::string folder;
    pid_t pid = -1;
    int pipeFd = -1;
    int pidFd = -1;
    std::unique_ptr<ReportReader> reader;
    bool exited = false;
    int status = 0;
    Clock::time_point exitedAt;
    std::string problem; // set when this process ended it for what it did
};

// What a worker's end says, from how it ended and what it wrote.
WorkerEnd judge(const Worker& worker)
{
    // Checks go in order: a problem this process recorded wins, then how the process ended, then
    // the report. A worker killed for a broken report is therefore told by that reason, not by
    // SIGKILL.
    WorkerEnd end;
    const ReportReader& reader = *worker.reader;
    if (!worker.problem.empty()) {
        end.problem = worker.problem;
    } else if (WIFSIGNALED(worker.status)) {
        // A worker killed after the stop, before its end message came, is interrupted rather than
        // at fault. Once the end has come, a kill is still a problem.
        if (workersStopped() && !reader.ended()) {
            end.interrupted = true; // ended here because the check was stopped
            return end;
        }
        end.problem =
            "the worker that checked it was killed by " + signalName(WTERMSIG(worker.status));
    } else if (WEXITSTATUS(worker.status) != 0) {
        end.problem = "the worker that checked it ended with status " +
                      std::to_string(WEXITSTATUS(worker.status));
    } else if (reader.broken()) {
        end.problem =
            "the worker that checked it wrote a report that cannot be read: " + reader.problem();
    } else if (!reader.ended()) {
        end.problem = "the worker that checked it ended before its report was complete";
    } else {
        // Only exit status 0 with an ended, unbroken report reaches here.
        end.counts = true;
    }
    return end;
}

void closeIfOpen(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

} // namespace

void stopWorkers(int signal)
{
    // Only a store and kill are used here. Every remembered worker gets SIGTERM, whatever `signal`
    // is.
    stopSignal = signal;
    for (int i = 0; i < mostWorkers; ++i) {
        if (workerPids[i] > 0) {
            kill(workerPids[i], SIGTERM);
        }
    }
}

bool workersStopped()
{
    return stopSignal != 0;
}

// jobs is clamped, so 0 becomes 1 and 1000 becomes mostWorkers, which is 256.
Workers::Workers(std::size_t submissions, std::size_t workersAtOnce,
                 std::vector<std::string> caseNames, std::string checkFolder, Check checkOne)
    : count(submissions), jobs(std::clamp<std::size_t>(workersAtOnce, 1, mostWorkers)),
      names(std::move(caseNames)), folder(std::move(checkFolder)), check(std::move(checkOne))
{
}

void Workers::run(const std::function<void(std::size_t, const Message&)>& onMessage,
                  const std::function<void(std::size_t, const WorkerEnd&)>& onEnd)
{
    std::vector<Worker> running;
    std::size_t next = 0;
    // The zero time point marks that the stop has not been seen yet.
    Clock::time_point stoppedAt{};

    const auto start = [&](std::size_t index) {
        Worker worker;
        worker.index = index;
        // Folders are numbered from 1, so submission 0 works in "<folder>/1".
        worker.folder = folder + "/" + std::to_string(index + 1);
        worker.reader = std::make_unique<ReportReader>(names);
        // mkdir's mode is narrowed by the umask, so chmod sets 0711 afterwards. A folder that
        // already exists makes mkdir fail, which throws.
        if (mkdir(worker.folder.c_str(), 0711) != 0 || chmod(worker.folder.c_str(), 0711) != 0) {
            throw std::runtime_error("cannot make the folder " + worker.folder + ": " +
                                     std::strerror(errno));
        }
        int ends[2];
        // Close-on-exec keeps both ends from being inherited by programs exec'd later.
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        std::cout.flush(); // what is buffered must not be written twice
        std::cerr.flush();
        worker.pid = fork();
        if (worker.pid < 0) {
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        if (worker.pid == 0) {
            close(ends[0]);
            // The child closes the other workers' descriptors it inherited, so it carries none of
            // them.
            for (Worker& other : running) {
                close(other.pipeFd);
                close(other.pidFd);
            }
            // The slots are cleared so that stopWorkers, if run inside this worker, signals none
            // of its siblings.
            for (int i = 0; i < mostWorkers; ++i) {
                workerPids[i] = 0;
            }
            // The reporting process gone, the worker goes too; the terminal's job control
            // does not stop it (only a stop signal sent on purpose would).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
                std::signal(signal, SIG_IGN);
            }
            int status = 0;
            try {
                check(index, worker.folder, ends[1]);
            } catch (...) {
                status = 1;
            }
            _exit(status); // not exit: the reporting process's buffers are not this process's
        }
        // The parent closes its write end, so end of file comes once the worker and every process
        // holding its end have closed theirs.
        close(ends[1]);
        worker.pipeFd = ends[0];
        // The read end is non-blocking, so readReport drains what is there and returns on EAGAIN
        // instead of waiting.
        fcntl(worker.pipeFd, F_SETFL, O_NONBLOCK);
#ifdef SYS_pidfd_open
        // A pidfd becomes readable when the process exits, which wakes poll. Without one, pidFd
        // stays -1, poll skips it, and the 100 ms timeout bounds the wait.
        worker.pidFd = static_cast<int>(syscall(SYS_pidfd_open, worker.pid, 0));
#endif
        remember(worker.pid);
        running.push_back(std::move(worker));
    };

    const auto end = [&](Worker& worker, const std::string& why) {
        // Only the first reason is kept.
        if (worker.problem.empty() && !why.empty()) {
            worker.problem = why;
        }
        kill(worker.pid, SIGKILL);
    };

    const auto readReport = [&](Worker& worker) {
        char chunk[65536];
        // Reads until the pipe would block or closes. Messages are handed on before the broken
        // check, so those completed before the fault still reach onMessage.
        while (worker.pipeFd >= 0) {
            const ssize_t got = read(worker.pipeFd, chunk, sizeof chunk);
            if (got > 0) {
                for (const Message& message :
                     worker.reader->take(chunk, static_cast<std::size_t>(got))) {
                    onMessage(worker.index, message);
                }
                if (worker.reader->broken()) {
                    end(worker, "the worker that checked it wrote a report that cannot be read: " +
                                    worker.reader->problem());
                    closeIfOpen(worker.pipeFd);
                }
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                closeIfOpen(worker.pipeFd);
            } else {
                return;
            }
        }
    };

    const auto watchProcess = [&](Worker& worker) {
        if (worker.exited) {
            return;
        }
        siginfo_t info{};
        // WNOHANG returns at once, and si_pid 0 means no change. WSTOPPED makes a stopped worker
        // show up here, so it is ended rather than waited on.
        if (waitid(P_PID, static_cast<id_t>(worker.pid), &info, WEXITED | WSTOPPED | WNOHANG) !=
                0 ||
            info.si_pid == 0) {
            return;
        }
        if (info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED) {
            end(worker, "the worker that checked it was stopped by " + signalName(info.si_status) +
                            ", and has been ended");
            return;
        }
        worker.exited = true;
        worker.exitedAt = Clock::now();
        // The status is rebuilt as a wait status so judge can use the W macros. Exit 3 becomes
        // W_EXITCODE(3, 0), which WEXITSTATUS reads back as 3; a kill by SIGKILL keeps 9, which
        // WIFSIGNALED and WTERMSIG read.
        worker.status = info.si_code == CLD_EXITED ? W_EXITCODE(info.si_status, 0)
                                                   : info.si_status; // killed: the signal
        // waitid with WEXITED has reaped the process, so its pid may be reused. Forgetting it
        // keeps stopWorkers from signalling another process.
        forget(worker.pid);
        closeIfOpen(worker.pidFd);
    };

    const auto finish = [&](Worker& worker) {
        const WorkerEnd ended = judge(worker);
        std::string problem;
        // The folder is removed before onEnd, whether or not the worker counted.
        if (!removeFolder(worker.folder, problem)) {
            std::cerr << "run --check: could not remove " << problem << "\n";
        }
        onEnd(worker.index, ended);
    };

    while (next < count || !running.empty()) {
        while (!workersStopped() && next < count && running.size() < jobs) {
            start(next++);
        }
        if (workersStopped()) {
            next = count; // no new worker once the check is stopped
            if (stoppedAt == Clock::time_point{}) {
                stoppedAt = Clock::now();
            }
        }
        std::vector<pollfd> watched;
        for (const Worker& worker : running) {
            watched.push_back({worker.pipeFd, POLLIN, 0});
            watched.push_back({worker.pidFd, POLLIN, 0});
        }
        // The 100 ms timeout keeps the grace checks running, even without pidfds. EINTR, as from a
        // stop signal, just goes round the loop again.
        if (poll(watched.data(), watched.size(), 100) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (Worker& worker : running) {
            readReport(worker);
            watchProcess(worker);
            // Workers still running stopGrace after the stop are killed.
            if (workersStopped() && !worker.exited && Clock::now() - stoppedAt > stopGrace) {
                kill(worker.pid, SIGKILL);
            }
            if (worker.exited && worker.pipeFd >= 0 && Clock::now() - worker.exitedAt > pipeGrace) {
                closeIfOpen(worker.pipeFd); // held open by a process it left: not its report
            }
        }
        for (auto it = running.begin(); it != running.end();) {
            // A worker is finished only when it has exited and its pipe is closed, so the rest of
            // its report is read before it is judged.
            if (it->exited && it->pipeFd < 0) {
                finish(*it);
                it = running.erase(it);
                // What a worker that ended on a kill left behind is ended too.
                std::vector<pid_t> keep;
                for (const Worker& other : running) {
                    keep.push_back(other.pid);
                }
                stopStrayProcesses(keep);
            } else {
                ++it;
            }
        }
    }
}
