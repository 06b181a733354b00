#include "run/processTree.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The state letter and the CPU ticks (own and of reaped children) of one process, from
// /proc/PID/stat; false when it is gone.
bool readStat(pid_t pid, char& state, unsigned long long& ticks)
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
    // Fields 4 to 13 come before utime (14), stime, cutime and cstime (17).
    for (int number = 4; number <= 17 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::strtoull(field.c_str(), nullptr, 10);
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
    std::vector<pid_t> found = childrenOf(getpid());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::vector<pid_t> below = childrenOf(found[i]);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

TreeActivity treeActivity()
{
    TreeActivity activity;
    for (const pid_t pid : descendants()) {
        char state = '?';
        unsigned long long ticks = 0;
        if (readStat(pid, state, ticks)) {
            activity.cpuTicks += ticks;
            activity.busy = activity.busy || state == 'R' || state == 'D';
        }
    }
    return activity;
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
    // Killed processes hand their children to this process, so each round finds the next
    // generation; a stopped process cannot start another, so the tree cannot outrun the loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        const std::vector<pid_t> left = descendants();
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
