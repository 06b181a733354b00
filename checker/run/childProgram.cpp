#include "run/childProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/processTree.h"
#include "run/startProblem.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t interrupted = 0;

constexpr std::chrono::milliseconds longestStep{100};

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
        if (pipe(ends) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        readEnd = ends[0];
        writeEnd = ends[1];
        fcntl(readEnd, F_SETFD, FD_CLOEXEC);
        fcntl(writeEnd, F_SETFD, FD_CLOEXEC);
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

// A limit as the child sets it: never above the hard limit this process already has, which
// only a privileged process could raise.
struct Limit {
    int resource;
    rlimit value;
};

rlimit clamped(int resource, rlim_t soft, rlim_t hard)
{
    rlimit current{};
    getrlimit(resource, &current);
    if (current.rlim_max != RLIM_INFINITY) {
        hard = std::min(hard, current.rlim_max);
        soft = std::min(soft, hard);
    }
    return {soft, hard};
}

std::vector<Limit> limitsFor(const RunLimits& limits)
{
    std::vector<Limit> set = {{RLIMIT_CORE, {0, 0}}};
    if (limits.cpuSeconds > 0) {
        // SIGXCPU at the soft limit, SIGKILL a second later.
        const auto seconds = static_cast<rlim_t>(limits.cpuSeconds);
        set.push_back({RLIMIT_CPU, clamped(RLIMIT_CPU, seconds, seconds + 1)});
    }
    if (limits.memoryBytes > 0) {
        set.push_back({RLIMIT_DATA, clamped(RLIMIT_DATA, limits.memoryBytes, limits.memoryBytes)});
    }
    if (limits.fileBytes > 0) {
        set.push_back({RLIMIT_FSIZE, clamped(RLIMIT_FSIZE, limits.fileBytes, limits.fileBytes)});
    }
    return set;
}

// Closes every descriptor from `first` on, in the child between fork and exec.
void closeFrom(int first, int highest)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, first, ~0U, 0) == 0) {
        return;
    }
#endif
    for (int fd = first; fd <= highest; ++fd) {
        close(fd);
    }
}

// Tells the parent, through the pipe that exec would have closed, why the child could not
// become the program.
[[noreturn]] void reportFailure(int pipeEnd, int error)
{
    if (write(pipeEnd, &error, sizeof error) < 0) {
        _exit(127); // the parent sees a child that ended at once
    }
    _exit(127);
}

// The child's side, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(char* const* arguments, const char* directory,
                                const std::vector<Limit>& limits, int in, int out, int err,
                                int failureReport, int highestFd)
{
    setsid();
    if (chdir(directory) != 0) {
        reportFailure(failureReport, errno);
    }
    for (const Limit& limit : limits) {
        setrlimit(limit.resource, &limit.value);
    }
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &initial, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The pipes' ends are above 2, since this process keeps 0 to 2 open; dup2 clears the
    // close-on-exec flag of the copies.
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (failureReport != 3) {
        dup3(failureReport, 3, O_CLOEXEC);
    }
    closeFrom(4, highestFd);
    execve(arguments[0], arguments, environ);
    reportFailure(3, errno);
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
    } else if (count == 0 || errno != EINTR) {
        closeIfOpen(fd);
    }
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

RunLimits testLimits(std::chrono::milliseconds time)
{
    RunLimits limits;
    limits.time = time;
    limits.idle = std::chrono::milliseconds(0);
    limits.cpuSeconds = 0;
    limits.memoryBytes = 0;
    limits.outputBytes = std::size_t{256} << 20;
    limits.errorBytes = std::size_t{16} << 20;
    return limits;
}

ChildProgram::ChildProgram(const std::vector<std::string>& command, const RunLimits& runLimits)
    : limits(runLimits)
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
    scratch = std::make_unique<ScratchFolder>();
    start(command);
    started = Clock::now();
    lastActivity = started;
    lastLook = started;
}

void ChildProgram::start(const std::vector<std::string>& command)
{
    Pipe in;
    Pipe out;
    Pipe err;
    Pipe failure;
    // Everything the child needs is made before fork: it may not allocate after it.
    std::vector<std::string> words = command;
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    const std::vector<Limit> limitsToSet = limitsFor(limits);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const int highestFd = files.rlim_cur == RLIM_INFINITY || files.rlim_cur > 65536
                              ? 65536
                              : static_cast<int>(files.rlim_cur);
    pid = fork();
    if (pid < 0) {
        throw ProgramStartError(std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (pid == 0) {
        becomeProgram(arguments.data(), scratch->path().c_str(), limitsToSet, in.readEnd,
                      out.writeEnd, err.writeEnd, failure.writeEnd, highestFd);
    }
    closeIfOpen(failure.writeEnd);
    int error = 0;
    ssize_t got = 0;
    while ((got = read(failure.readEnd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
        stopped = true;
        throw ProgramStartError(startFailure(command[0], error));
    }
    inputFd = release(in.writeEnd);
    outputFd = release(out.readEnd);
    errorFd = release(err.readEnd);
    fcntl(inputFd, F_SETFL, O_NONBLOCK);
#ifdef SYS_pidfd_open
    pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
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

void ChildProgram::tryReap()
{
    if (reaped) {
        return;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        reaped = true;
        waitStatus = status;
        closeIfOpen(pidFd);
    }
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
    pollfd watched[4] = {{outputFd, POLLIN, 0},
                         {errorFd, POLLIN, 0},
                         {writing ? inputFd : -1, POLLOUT, 0},
                         {reaped ? -1 : pidFd, POLLIN, 0}};
    int timeout = millisecondsUntil(deadline);
    if (pidFd < 0 && !reaped) {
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
    tryReap();
}

bool ChildProgram::exitedNormally() const
{
    return reaped && WIFEXITED(waitStatus);
}

int ChildProgram::exitCode() const
{
    return exitedNormally() ? WEXITSTATUS(waitStatus) : -1;
}

int ChildProgram::signalNumber() const
{
    return reaped && WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

bool ChildProgram::idleFor(std::chrono::milliseconds limit)
{
    const auto now = Clock::now();
    if (now - lastLook >= longestStep) {
        lastLook = now;
        const TreeActivity activity = treeActivity();
        if (activity.busy || activity.cpuTicks != lastCpuTicks) {
            lastActivity = now;
        }
        lastCpuTicks = activity.cpuTicks;
    }
    return limit.count() > 0 && now - lastActivity >= limit;
}

std::chrono::duration<double> ChildProgram::elapsed() const
{
    return Clock::now() - started;
}

void ChildProgram::drain(std::chrono::milliseconds grace)
{
    const auto deadline = Clock::now() + grace;
    while ((outputFd >= 0 || errorFd >= 0) && Clock::now() < deadline && !outputOverLimit() &&
           !errorsOverLimit()) {
        step(deadline);
    }
    stop();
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
    stopEveryDescendant(reaped ? -1 : pid);
}
