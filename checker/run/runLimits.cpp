/*
 * Measures what a run keeps in its scratch folder and what it has removed but still holds, and
 * turns limits and sizes into words for a run's author. measureFolder opens the top folder and
 * hands it to measure, which recurses through openFolder into each subfolder, adding into one
 * FolderMeasure until mostEntries is passed or the depth bound is reached. removedFilesBytes reads
 * each process's /proc descriptors and maps, sharing one set of inodes so that a file seen both
 * ways counts once.
 */
#include "run/runLimits.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// How deep the walk of a scratch folder goes; a deeper tree counts as too many entries.
constexpr int deepestFolder = 128;

// Opens a subfolder of `parent` without following a link; on EACCES it sets the folder's mode to
// exactly owner read, write and search (its other mode bits are dropped) and tries once more.
int openFolder(int parent, const char* name)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parent, name, flags);
    if (fd < 0 && errno == EACCES) {
        // A folder whose owner took its own rights away: the runner gives them back to see in,
        // never through a symbolic link put in its place.
        fchmodat(parent, name, S_IRWXU, AT_SYMLINK_NOFOLLOW);
        fd = openat(parent, name, flags);
    }
    return fd;
}

// Owns `folder`: it is closed on every path, by close when fdopendir fails or by closedir. Adds
// into `measured`, so one FolderMeasure collects the whole tree; an entry counts before it is
// stat'ed, so one that cannot be stat'ed still counts.
void measure(int folder, int depth, std::size_t mostEntries, FolderMeasure& measured)
{
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (++measured.entries > mostEntries) {
            break;
        }
        struct stat status {};
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // st_blocks is in 512-byte units: a file of 3 blocks adds 1536 bytes, whatever its
        // apparent size.
        measured.bytes += static_cast<std::size_t>(status.st_blocks) * 512;
        if (S_ISREG(status.st_mode)) {
            measured.largestFile =
                std::max(measured.largestFile, static_cast<std::size_t>(status.st_size));
        } else if (S_ISDIR(status.st_mode)) {
            // Past the depth bound the entry count is pushed over mostEntries, so the caller sees
            // the tree as over its limit.
            if (depth + 1 >= deepestFolder) {
                measured.entries = mostEntries + 1;
                break;
            }
            const int below = openFolder(dirfd(listing), entry->d_name);
            if (below >= 0) {
                measure(below, depth + 1, mostEntries, measured);
            }
        }
    }
    closedir(listing);
}

} // namespace

RunLimits testLimits(std::chrono::milliseconds time)
{
    RunLimits limits;
    limits.time = time;
    limits.idle = std::chrono::milliseconds(0);
    limits.cpuSeconds = 0;
    limits.memoryBytes = 0;
    limits.processes = 0;
    limits.scratchBytes = 0;
    limits.scratchEntries = 0;
    // Only the two output caps stay on: zero turns every other limit off.
    limits.outputBytes = std::size_t{256} << 20;
    limits.errorBytes = std::size_t{16} << 20;
    return limits;
}

std::string sizeText(std::size_t bytes)
{
    // A unit is used only when it divides the size exactly: 3072 gives "3 KiB", but 1536 is no
    // multiple of 1024 and gives "1536 bytes".
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string limitText(LimitPassed limit, const RunLimits& limits)
{
    switch (limit) {
    case LimitPassed::Memory:
        return "used more than the memory limit of " + sizeText(limits.memoryBytes) +
               " (all its processes together)";
    case LimitPassed::Cpu:
        return "used up the CPU time limit of " + std::to_string(limits.cpuSeconds) +
               " s (all its processes together)";
    case LimitPassed::Processes:
        return "started more than the limit of " + std::to_string(limits.processes) +
               " processes and threads at once";
    case LimitPassed::FileSize:
        return "wrote a file as large as the file size limit of " + sizeText(limits.fileBytes);
    case LimitPassed::Scratch:
        return "filled its scratch folder past the limit of " + sizeText(limits.scratchBytes) +
               " or " + std::to_string(limits.scratchEntries) + " files and folders";
    case LimitPassed::None:
        break;
    }
    // None has no text and gives the empty string.
    return "";
}

FolderMeasure measureFolder(const std::string& path, std::size_t mostEntries)
{
    FolderMeasure measured;
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        measure(folder, 0, mostEntries, measured);
    }
    return measured;
}

FolderMeasure measureFolder(int folderFd, std::size_t mostEntries)
{
    FolderMeasure measured;
    // A duplicate is walked so that measure's closedir leaves the caller's descriptor open; the
    // duplicate shares its offset, so rewinding it to the start also moves the caller's.
    const int folder = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folder >= 0) {
        lseek(folder, 0, SEEK_SET);
        measure(folder, 0, mostEntries, measured);
    }
    return measured;
}

std::size_t removedFilesBytes(const std::vector<pid_t>& processes, dev_t device)
{
    // One inode set for descriptors and maps together: a removed file both open and mapped, or
    // held by several processes, counts once.
    std::set<ino_t> counted;
    std::size_t bytes = 0;
    const auto count = [&](const struct stat& status) {
        if (S_ISREG(status.st_mode) && status.st_nlink == 0 && status.st_dev == device &&
            counted.insert(status.st_ino).second) {
            bytes += static_cast<std::size_t>(status.st_blocks) * 512;
        }
    };
    for (const pid_t pid : processes) {
        const std::string process = "/proc/" + std::to_string(pid);
        // Its open files: stat through the descriptor's link reaches the file itself.
        if (DIR* descriptors = opendir((process + "/fd").c_str())) {
            while (const dirent* entry = readdir(descriptors)) {
                struct stat status {};
                // stat follows the /proc descriptor link to the open file itself, even a removed
                // one; names starting with a dot are skipped.
                if (entry->d_name[0] != '.' &&
                    stat((process + "/fd/" + entry->d_name).c_str(), &status) == 0) {
                    count(status);
                }
            }
            closedir(descriptors);
        }
        // Its mapped files: the lines of its maps that name a removed file.
        std::ifstream maps(process + "/maps");
        std::string line;
        while (std::getline(maps, line)) {
            if (line.size() < 10 || line.compare(line.size() - 10, 10, " (deleted)") != 0) {
                continue;
            }
            std::istringstream fields(line);
            std::string range, permissions, offset, deviceText;
            unsigned long long inode = 0;
            // A maps line reads start-end, permissions, offset, major:minor in hex, then the
            // inode; a device field "08:01" gives makedev(8, 1).
            fields >> range >> permissions >> offset >> deviceText >> inode;
            const std::size_t dash = range.find('-');
            const unsigned int major =
                static_cast<unsigned int>(std::strtoul(deviceText.c_str(), nullptr, 16));
            const unsigned int minor = static_cast<unsigned int>(
                std::strtoul(deviceText.c_str() + deviceText.find(':') + 1, nullptr, 16));
            if (dash == std::string::npos || makedev(major, minor) != device ||
                !counted.insert(static_cast<ino_t>(inode)).second) {
                continue;
            }
            // A mapped file counts by the length of its mapping, not by its blocks: a range
            // 7f000-7f400 adds 0x400, which is 1024 bytes.
            bytes += std::strtoull(range.c_str() + dash + 1, nullptr, 16) -
                     std::strtoull(range.c_str(), nullptr, 16);
        }
    }
    return bytes;
}
