#include "run/processTree.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// The children of `pid`, from the kernel's list of each of its threads' children.
std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream list(task.path() / "children");
        pid_t child = 0;
        while (list >> child) {
            children.push_back(child);
        }
    }
    return children;
}

// The state letter, the process's own CPU ticks (its threads' together, not its children's)
// and the tick at which it started, from /proc/PID/stat; false when it is gone.
bool readStat(pid_t pid, char& state, unsigned long long& ticks, unsigned long long& started)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text)) {
        return false;
    }
    // The name, in parentheses, may hold blanks and parentheses: the fields follow the last ')'.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return false;
    }
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    fields >> state;
    ticks = 0;
    started = 0;
    // Fields 4 to 13 come before utime (14) and stime (15); starttime is field 22.
    for (int number = 4; number <= 22 && fields >> field; ++number) {
        if (number == 14 || number == 15) {
            ticks += std::strtoull(field.c_str(), nullptr, 10);
        } else if (number == 22) {
            started = std::strtoull(field.c_str(), nullptr, 10);
        }
    }
    return true;
}

void reapIfChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) < 0 && errno == EINTR) {
    }
}

// Stops the processes that `found` finds, round after round, until it finds none: each round
// stops them all, then kills them, then reaps those that are this process's children. Killed
// processes hand their children to this process, so each round finds the next generation; a
// stopped process cannot start another, so a tree cannot outrun the rounds. Bounded: it gives up
// after a few seconds of a tree that keeps growing.
void stopInRounds(const std::function<std::vector<pid_t>()>& found)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        const std::vector<pid_t> left = found();
        if (left.empty()) {
            return;
        }
        for (const pid_t pid : left) {
            kill(pid, SIGSTOP);
        }
        for (const pid_t pid : left) {
            kill(pid, SIGKILL);
        }
        for (const pid_t pid : left) {
            reapIfChild(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct Descendant {
    pid_t pid;
    int generation; // 0: a child of this process
};

std::vector<Descendant> descendantsByGeneration()
{
    std::vector<Descendant> found;
    for (const pid_t child : childrenOf(getpid())) {
        found.push_back({child, 0});
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Descendant parent = found[i];
        for (const pid_t child : childrenOf(parent.pid)) {
            found.push_back({child, parent.generation + 1});
        }
    }
    return found;
}

} // namespace

void becomeSubreaper()
{
#ifdef __linux__
    // Each time: a process made by fork does not inherit it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

std::vector<pid_t> descendants()
{
    std::vector<pid_t> found;
    for (const Descendant& descendant : descendantsByGeneration()) {
        found.push_back(descendant.pid);
    }
    return found;
}

namespace {

// The memory and the tasks of one process, from /proc/PID/status (which every user may read).
void addStatus(pid_t pid, TreeUsage& usage)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        const auto value = [&](std::size_t prefix) {
            return std::strtoull(line.c_str() + prefix, nullptr, 10);
        };
        if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssShmem:", 0) == 0 ||
            line.rfind("VmPTE:", 0) == 0) {
            usage.memoryBytes += value(line.find(':') + 1) * 1024; // in kB
        } else if (line.rfind("Threads:", 0) == 0) {
            usage.tasks += static_cast<long>(value(8));
        }
    }
}

// The memory of one process's page tables, which a program can make large by mapping much and
// touching little (in kB in /proc/PID/status).
unsigned long long pageTablesBytes(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmPTE:", 0) == 0) {
            return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
        }
    }
    return 0;
}

} // namespace

TreeUsage treeUsage(int supervisors)
{
    TreeUsage usage;
    for (const Descendant& descendant : descendantsByGeneration()) {
        char state = '?';
        ProcessCpu cpu{descendant.pid, 0, 0};
        const bool alive = readStat(descendant.pid, state, cpu.ticks, cpu.started);
        if (descendant.generation >= supervisors) {
            usage.busy = usage.busy || state == 'R' || state == 'D';
            usage.programs.push_back(descendant.pid);
            if (alive) {
                usage.cpu.push_back(cpu);
            }
            addStatus(descendant.pid, usage);
        }
    }
    return usage;
}

unsigned long long proportionalMemoryBytes(const std::vector<pid_t>& processes)
{
    unsigned long long bytes = 0;
    for (const pid_t pid : processes) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        bool read = false;
        while (std::getline(file, line)) {
            if (line.rfind("Pss_Anon:", 0) == 0 || line.rfind("Pss_Shmem:", 0) == 0) {
                bytes += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10) * 1024;
                read = true;
            }
        }
        if (!read) {
            TreeUsage alone;
            addStatus(pid, alone);
            bytes += alone.memoryBytes;
        } else {
            bytes += pageTablesBytes(pid);
        }
    }
    return bytes;
}

namespace {

std::string firstLineOf(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// How one task is asleep, as its kernel files tell.
enum class TaskSleep { No, ReadsInput, ReadsAnotherPipe, WaitsForChild, Paused };

TaskSleep sleepOf(const std::filesystem::path& task, ino_t inputPipe)
{
    // Where in the kernel it sleeps: a pipe's read, a wait for a child, a pause. Any other place
    // (running, a timer, a poll) may end by itself.
    const std::string where = firstLineOf(task / "wchan");
    if (where == "do_wait") {
        return TaskSleep::WaitsForChild;
    }
    if (where.find("pause") != std::string::npos || where.find("sigsuspend") != std::string::npos) {
        return TaskSleep::Paused;
    }
    if (where.find("pipe_read") == std::string::npos) {
        return TaskSleep::No;
    }
    // The call it sleeps in and its first argument, the descriptor read: which pipe it is.
    std::istringstream call(firstLineOf(task / "syscall"));
    std::string number;
    std::string descriptor;
    if (!(call >> number >> descriptor) || number == "running") {
        return TaskSleep::No;
    }
    std::error_code error;
    const auto target = std::filesystem::read_symlink(
        task / "fd" / std::to_string(std::strtoul(descriptor.c_str(), nullptr, 16)), error);
    return !error && target.string() == "pipe:[" + std::to_string(inputPipe) + "]"
               ? TaskSleep::ReadsInput
               : TaskSleep::ReadsAnotherPipe;
}

// From a task's status: the times it was switched out, willingly or not, and whether its
// process handles a signal.
void addStatusOf(const std::filesystem::path& task, RunSleep& look)
{
    std::ifstream status(task / "status");
    std::string line;
    while (std::getline(status, line)) {
        const char* value = line.c_str() + line.find(':') + 1;
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
            look.switches += std::strtoull(value, nullptr, 10);
        } else if (line.rfind("SigCgt:", 0) == 0) {
            look.handlesSignals = look.handlesSignals || std::strtoull(value, nullptr, 16) != 0;
        }
    }
}

} // namespace

RunSleep lookAtSleep(const std::vector<pid_t>& processes, ino_t inputPipe)
{
    RunSleep look;
    for (const pid_t pid : processes) {
        std::error_code error;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
        bool anyTask = false;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            anyTask = true;
            const TaskSleep sleep = sleepOf(task.path(), inputPipe);
            if (sleep == TaskSleep::No) {
                return {};
            }
            look.readsInput = look.readsInput || sleep == TaskSleep::ReadsInput;
            addStatusOf(task.path(), look);
        }
        if (error || !anyTask) {
            return {};
        }
    }
    look.asleep = !processes.empty();
    return look;
}

long ticksPerSecond()
{
    static const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? ticks : 100;
}

void stopStrayProcesses(const std::vector<pid_t>& keep)
{
    stopInRounds([&keep] {
        std::vector<pid_t> strays;
        for (const pid_t child : childrenOf(getpid())) {
            if (std::find(keep.begin(), keep.end(), child) == keep.end()) {
                strays.push_back(child);
            }
        }
        for (std::size_t i = 0; i < strays.size(); ++i) {
            const std::vector<pid_t> below = childrenOf(strays[i]);
            strays.insert(strays.end(), below.begin(), below.end());
        }
        return strays;
    });
}

void stopEveryDescendant(pid_t program)
{
    if (program > 0) {
        kill(-program, SIGKILL); // its process group, at once
        kill(program, SIGKILL);
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
    }
    stopInRounds(descendants);
}
