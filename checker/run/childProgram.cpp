#include "run/childProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/startProblem.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t interrupted = 0;

constexpr std::chrono::milliseconds longestStep{100};
// How often the run's tree is measured: often while a limit of the whole run is on, since a
// program may take memory or start processes fast; else only for telling an idle program.
constexpr std::chrono::milliseconds limitsLookEvery{10};
constexpr std::chrono::milliseconds idleLookEvery{100};
// The scratch folder is walked less often: it is bounded meanwhile by the file size limit.
constexpr std::chrono::milliseconds scratchLookEvery{100};
// The exact measure of shared memory walks page tables: at most this often.
constexpr std::chrono::milliseconds proportionalLookEvery{100};
// How often, and how far apart at least, the run is looked at to tell whether it waits for input.
constexpr std::chrono::milliseconds waitLookEvery{10};
// The descriptors that each process of a run watched for its memory may hold open.
constexpr rlim_t openFilesAtMost = 512;

void closeIfOpen(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Both ends of one pipe, closed when it goes out of scope unless handed on.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;

    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        readEnd = ends[0];
        writeEnd = ends[1];
    }
    ~Pipe()
    {
        closeIfOpen(readEnd);
        closeIfOpen(writeEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

int release(int& fd)
{
    const int kept = fd;
    fd = -1;
    return kept;
}

// A limit as the program gets it: never above the hard limit this process already has, which
// only a privileged process could raise.
ResourceLimit clamped(int resource, rlim_t soft, rlim_t hard)
{
    rlimit current{};
    getrlimit(resource, &current);
    if (current.rlim_max != RLIM_INFINITY) {
        hard = std::min(hard, current.rlim_max);
        soft = std::min(soft, hard);
    }
    return {resource, {soft, hard}};
}

// The kernel's limits of each process of the run. The CPU time and the processes are limited
// for the whole run by this process's watch; the kernel's limits stop a single process that
// outruns the watch.
std::vector<ResourceLimit> kernelLimitsFor(const RunLimits& limits)
{
    std::vector<ResourceLimit> set = {{RLIMIT_CORE, {0, 0}}};
    if (limits.cpuSeconds > 0) {
        // SIGXCPU at the soft limit, SIGKILL a second later.
        const auto seconds = static_cast<rlim_t>(limits.cpuSeconds);
        set.push_back(clamped(RLIMIT_CPU, seconds, seconds + 1));
    }
    if (limits.fileBytes > 0) {
        set.push_back(clamped(RLIMIT_FSIZE, limits.fileBytes, limits.fileBytes));
    }
    // Each open descriptor may hold kernel memory that no measure of the run sees (a pipe's
    // buffer, say): a run that watches its memory may hold only so many.
    if (limits.memoryBytes > 0) {
        set.push_back(clamped(RLIMIT_NOFILE, openFilesAtMost, openFilesAtMost));
    }
    return set;
}

// Makes sure descriptors 0 to 2 are open in this process, so that no pipe end takes their
// place (a checker started with its standard input closed, say).
void keepStandardDescriptorsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0) {
            open("/dev/null", O_RDWR);
        }
    }
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, longestStep.count()));
}

// Reads what is ready on `fd`, keeping at most `limit` bytes in `into` and counting all of
// them in `seen`; closes `fd` at end of file or on an error.
void drainPipe(int& fd, std::string& into, std::size_t& seen, std::size_t limit)
{
    char buffer[65536];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        const auto size = static_cast<std::size_t>(count);
        seen += size;
        const std::size_t room = limit > into.size() ? limit - into.size() : 0;
        into.append(buffer, std::min(size, room));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        closeIfOpen(fd);
    }
}

long long microseconds(const timeval& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000LL + time.tv_usec;
}

} // namespace

void interruptRuns()
{
    interrupted = 1;
}

bool runsInterrupted()
{
    return interrupted != 0;
}

ChildProgram::ChildProgram(const std::vector<std::string>& command, const RunLimits& runLimits,
                           const SandboxPlan& sandbox)
    : limits(runLimits), plan(sandbox)
{
    if (command.empty()) {
        throw ProgramStartError("no program to run");
    }
    if (const std::string problem = startProblem(command[0]); !problem.empty()) {
        throw ProgramStartError(problem);
    }
    becomeSubreaper();
    keepStandardDescriptorsOpen();
    // A program may end before it has read all its input; writing on then must give an
    // error here, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    makeScratch();
    start(command);
    started = Clock::now();
    lastActivity = started;
    lastLook = started;
    lastScratchLook = started;
    lastProportionalLook = started - proportionalLookEvery;
}

// The run's folder holds the program's working folder, `home`, which is all it may write, and
// with namespaces `view`, the mount point of what it sees of the file system. When the check
// runs as root, a sandboxed program has a user of its own, which owns its working folder; the
// run's folder lets it pass, not look.
void ChildProgram::makeScratch()
{
    scratch = std::make_unique<ScratchFolder>(plan.scratchParent, 0711);
    home = scratch->path() + "/home";
    const std::string view = scratch->path() + "/view";
    if (mkdir(home.c_str(), 0700) != 0 || mkdir(view.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make a scratch folder in " + scratch->path() + ": " +
                                 std::strerror(errno));
    }
    if (plan.isolation != Isolation::None && geteuid() == 0) {
        const uid_t user = sandboxUserFor(getpid());
        if (chown(home.c_str(), user, static_cast<gid_t>(user)) != 0) {
            throw std::runtime_error("cannot give the scratch folder " + home +
                                     " to the program's user: " + std::strerror(errno));
        }
    }
}

void ChildProgram::start(const std::vector<std::string>& command)
{
    Pipe in;
    Pipe out;
    Pipe err;
    StartRequest request;
    request.command = command;
    request.input = in.readEnd;
    request.output = out.writeEnd;
    request.errors = err.writeEnd;
    request.scratch = home;
    request.viewRoot = scratch->path() + "/view";
    request.limits = kernelLimitsFor(limits);
    request.processLimit = limits.processes;
    request.scratchBytes = limits.scratchBytes;
    request.scratchEntries = limits.scratchEntries;
    request.plan = plan;
    const StartedProgram startedProgram = startProgram(request);
    pid = startedProgram.pid;
    statusFd = startedProgram.statusFd;
    scratchFd = startedProgram.scratchFd;
    supervisors = startedProgram.supervisors;
    if (startedProgram.execError != 0) {
        stop();
        throw ProgramStartError(startFailure(command[0], startedProgram.execError));
    }
    inputFd = release(in.writeEnd);
    outputFd = release(out.readEnd);
    errorFd = release(err.readEnd);
    fcntl(inputFd, F_SETFL, O_NONBLOCK);
    struct stat pipeStatus {};
    if (fstat(inputFd, &pipeStatus) == 0) {
        inputPipe = pipeStatus.st_ino;
    }
    fcntl(outputFd, F_SETFL, O_NONBLOCK);
    fcntl(errorFd, F_SETFL, O_NONBLOCK);
    if (statusFd >= 0) {
        fcntl(statusFd, F_SETFL, O_NONBLOCK);
    }
#ifdef SYS_pidfd_open
    if (statusFd < 0) {
        pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    }
#endif
}

ChildProgram::~ChildProgram()
{
    stop();
}

void ChildProgram::give(std::string_view text, bool thenClose)
{
    pendingInput.append(text);
    closeWhenWritten = closeWhenWritten || thenClose;
    if (!inputPending() && closeWhenWritten) {
        closeIfOpen(inputFd);
    }
}

void ChildProgram::writeInput()
{
    const ssize_t count =
        write(inputFd, pendingInput.data() + written, pendingInput.size() - written);
    if (count > 0) {
        written += static_cast<std::size_t>(count);
        if (!inputPending() && closeWhenWritten) {
            closeIfOpen(inputFd);
        }
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
        written = pendingInput.size(); // the program closed its input: the rest is lost
        closeIfOpen(inputFd);
    }
}

// Takes the program's end when it has come: from its supervisor (namespaces), or by reaping it.
void ChildProgram::takeProgramEnd()
{
    if (programEnded) {
        return;
    }
    if (statusFd >= 0) {
        ProgramEnd end;
        const ssize_t got = read(statusFd, &end, sizeof end);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (got == static_cast<ssize_t>(sizeof end)) {
            waitStatus = end.waitStatus;
            programCpuMicroseconds = end.cpuMicroseconds;
        } else {
            waitStatus = SIGKILL; // its supervisor is gone, and the program with it
        }
        programEnded = true;
        closeIfOpen(statusFd);
        return;
    }
    int status = 0;
    rusage programUsage{};
    if (wait4(pid, &status, WNOHANG, &programUsage) == pid) {
        programEnded = true;
        childReaped = true;
        waitStatus = status;
        programCpuMicroseconds =
            microseconds(programUsage.ru_utime) + microseconds(programUsage.ru_stime);
        closeIfOpen(pidFd);
    }
}

bool ChildProgram::watchesLimits() const
{
    return limits.memoryBytes > 0 || limits.processes > 0 || limits.cpuSeconds > 0;
}

// Measures the run's tree when it is time to, and stops the run on a limit it has passed.
void ChildProgram::look()
{
    const auto now = Clock::now();
    if (now - lastLook < (watchesLimits() ? limitsLookEvery : idleLookEvery)) {
        return;
    }
    lastLook = now;
    usage = treeUsage(supervisors);
    peakTasks = std::max(peakTasks, usage.tasks);
    for (const ProcessCpu& process : usage.cpu) {
        unsigned long long& seen = cpuSeen[{process.pid, process.started}];
        if (process.ticks > seen) {
            runCpuTicks += process.ticks - seen;
            seen = process.ticks;
        }
    }
    if (programEnded || stopped) {
        return;
    }
    // The quick measure counts a page shared by several processes in each; only when it is
    // over the limit is the exact one taken, which counts such a page once.
    if (limits.memoryBytes > 0 && usage.memoryBytes > limits.memoryBytes &&
        now - lastProportionalLook >= proportionalLookEvery) {
        lastProportionalLook = now;
        if (proportionalMemoryBytes(usage.programs) > limits.memoryBytes) {
            passLimit(LimitPassed::Memory);
            return;
        }
    }
    if (limits.processes > 0 && usage.tasks > limits.processes) {
        passLimit(LimitPassed::Processes);
        return;
    }
    if (limits.cpuSeconds > 0 &&
        runCpuTicks >= static_cast<unsigned long long>(limits.cpuSeconds * ticksPerSecond())) {
        passLimit(LimitPassed::Cpu);
        return;
    }
    if (limits.scratchBytes > 0) {
        lookAtScratch();
    }
}

// With namespaces, the scratch folder is a file system of its own, whose use the kernel counts
// and bounds: it is full when the program has filled it to its limit. Without, it is a folder
// on the disk, walked, with the files the program removed but still holds.
void ChildProgram::lookAtScratch()
{
    const auto now = Clock::now();
    const bool walk = now - lastScratchLook >= scratchLookEvery;
    bool full = false;
    if (scratchFd >= 0) {
        // A file system of its own, whose use the kernel counts and bounds (a program's removed
        // files that it holds open included): full when the program has filled it to its limit.
        // Cheap to look at, so looked at as often as the processes.
        struct statvfs status {};
        full =
            fstatvfs(scratchFd, &status) == 0 && ((status.f_bavail == 0 && status.f_blocks > 0) ||
                                                  (status.f_favail == 0 && status.f_files > 0));
        if (walk) {
            lastScratchLook = now;
            largestFile =
                std::max(largestFile, measureFolder(scratchFd, limits.scratchEntries).largestFile);
        }
    } else if (walk) {
        // A folder on the disk, walked, with the files the program removed but still holds.
        lastScratchLook = now;
        const FolderMeasure measured = measureFolder(home, limits.scratchEntries);
        largestFile = std::max(largestFile, measured.largestFile);
        struct stat folder {};
        const std::size_t removed =
            stat(home.c_str(), &folder) == 0 ? removedFilesBytes(usage.programs, folder.st_dev) : 0;
        full = measured.bytes + removed > limits.scratchBytes ||
               measured.entries > limits.scratchEntries;
    }
    scratchFilled = scratchFilled || full;
    if (!stopped && !programEnded && full) {
        passLimit(LimitPassed::Scratch);
    }
}

void ChildProgram::passLimit(LimitPassed limit)
{
    passed = limit;
    stop();
}

void ChildProgram::step(Clock::time_point deadline)
{
    if (runsInterrupted()) {
        stop();
        throw RunInterrupted();
    }
    if (stopped) {
        return;
    }
    const bool writing = inputFd >= 0 && inputPending();
    const int endFd = statusFd >= 0 ? statusFd : pidFd;
    pollfd watched[4] = {{outputFd, POLLIN, 0},
                         {errorFd, POLLIN, 0},
                         {writing ? inputFd : -1, POLLOUT, 0},
                         {programEnded ? -1 : endFd, POLLIN, 0}};
    int timeout = millisecondsUntil(deadline);
    if (watchesLimits()) {
        timeout = std::min(timeout, static_cast<int>(limitsLookEvery.count()));
    }
    if (endFd < 0 && !programEnded) {
        timeout = std::min(timeout, 5); // no way to be told of its end: look often
    }
    const int ready = poll(watched, 4, timeout);
    if (ready < 0 && errno != EINTR) {
        throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    if (ready > 0) {
        const std::size_t before = outputSeen + errorsSeen;
        if (watched[0].revents != 0) {
            drainPipe(outputFd, outputText, outputSeen, limits.outputBytes);
        }
        if (watched[1].revents != 0) {
            drainPipe(errorFd, errorText, errorsSeen, limits.errorBytes);
        }
        if (outputSeen + errorsSeen != before) {
            lastActivity = Clock::now();
        }
        if (watched[2].revents != 0) {
            writeInput();
        }
    }
    takeProgramEnd();
    look();
}

bool ChildProgram::exitedNormally() const
{
    return programEnded && WIFEXITED(waitStatus);
}

int ChildProgram::exitCode() const
{
    return exitedNormally() ? WEXITSTATUS(waitStatus) : -1;
}

int ChildProgram::signalNumber() const
{
    return programEnded && WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

bool ChildProgram::idleFor(std::chrono::milliseconds limit)
{
    look();
    if (usage.busy || runCpuTicks != lastCpuTicks) {
        lastActivity = std::max(lastActivity, lastLook);
    }
    lastCpuTicks = runCpuTicks;
    return limit.count() > 0 && Clock::now() - lastActivity >= limit;
}

ChildProgram::Waiting ChildProgram::waits()
{
    const auto now = Clock::now();
    if (programEnded || stopped || inputPending() || inputPipe == 0) {
        lastSleep = {};
        return Waiting::No;
    }
    if (now - lastSleepLook < waitLookEvery) {
        return Waiting::No;
    }
    lastSleepLook = now;
    const std::vector<pid_t> programs = treeUsage(supervisors).programs;
    const RunSleep look = lookAtSleep(programs, inputPipe);
    // The same processes, each switched out as often as before, and nothing written since:
    // none of them ran between the two looks.
    const bool confirmed = lastSleep.asleep && look.asleep && programs == sleepingPrograms &&
                           look.switches == lastSleep.switches && lastActivity < sleepSeenAt;
    lastSleep = look;
    sleepSeenAt = now;
    sleepingPrograms = programs;
    if (!confirmed) {
        return Waiting::No;
    }
    if (look.readsInput && inputFd >= 0) {
        return Waiting::ForInput;
    }
    return look.readsInput || look.handlesSignals ? Waiting::No : Waiting::ForEver;
}

std::chrono::duration<double> ChildProgram::elapsed() const
{
    return Clock::now() - started;
}

void ChildProgram::drain(std::chrono::milliseconds grace)
{
    const auto deadline = Clock::now() + grace;
    while ((outputFd >= 0 || errorFd >= 0) && Clock::now() < deadline && !outputOverLimit() &&
           !errorsOverLimit() && !stopped) {
        step(deadline);
    }
    stop();
    judgeEndedOnLimit();
}

// A program that ended by itself may have ended on a limit: the kernel's CPU limit (SIGXCPU,
// or SIGKILL a second later if it ignored that), the file size limit (SIGXFSZ, or a write
// refused with EFBIG that made it fail), a fork refused on the process limit, or a write
// refused in a full scratch folder.
void ChildProgram::judgeEndedOnLimit()
{
    if (!programEnded || passed != LimitPassed::None) {
        return;
    }
    const int signal = signalNumber();
    const bool failed = signal != 0 || exitCode() != 0;
    const bool usedItsCpu =
        limits.cpuSeconds > 0 && programCpuMicroseconds >= limits.cpuSeconds * 1000000LL;
    if (signal == SIGXCPU || (signal == SIGKILL && usedItsCpu)) {
        passed = LimitPassed::Cpu;
    } else if (signal == SIGXFSZ ||
               (failed && limits.fileBytes > 0 && largestFile >= limits.fileBytes)) {
        passed = LimitPassed::FileSize;
    } else if (failed && limits.processes > 0 && peakTasks > limits.processes) {
        passed = LimitPassed::Processes;
    } else if (failed && scratchFilled) {
        passed = LimitPassed::Scratch;
    }
}

void ChildProgram::stop()
{
    if (stopped) {
        return;
    }
    stopped = true;
    closeIfOpen(inputFd);
    closeIfOpen(outputFd);
    closeIfOpen(errorFd);
    closeIfOpen(pidFd);
    closeIfOpen(statusFd);
    stopEveryDescendant(childReaped ? -1 : pid);
    childReaped = true;
    // What it left in its scratch: the largest file, for the verdict of a program that ended
    // on the file size limit without being told by a signal. Then its file system in memory,
    // if it has one, goes.
    if (limits.fileBytes > 0 && scratch != nullptr) {
        const FolderMeasure left = scratchFd >= 0 ? measureFolder(scratchFd, limits.scratchEntries)
                                                  : measureFolder(home, limits.scratchEntries);
        largestFile = std::max(largestFile, left.largestFile);
    }
    closeIfOpen(scratchFd);
}
