#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

// What one run of a program may use. A zero turns a limit off. The CPU time, the memory and the
// processes count every process of the run together: a program cannot pass a limit by
// sharing its work, its memory or its processes among children.
struct RunLimits {
    std::chrono::milliseconds time{10000}; // the whole run, by the clock on the wall
    std::chrono::milliseconds idle{1500};  // neither writing nor computing: waiting in vain
    int cpuSeconds = 10;                   // CPU time of all its processes
    std::size_t memoryBytes = std::size_t{1} << 30;   // memory of all its processes at once
    int processes = 64;                               // its processes and threads at once
    std::size_t fileBytes = std::size_t{16} << 20;    // the largest file it may write
    std::size_t scratchBytes = std::size_t{64} << 20; // all it keeps in its scratch folder
    std::size_t scratchEntries = 10000;               // files and folders in its scratch folder
    std::size_t outputBytes = std::size_t{1} << 20;   // kept of standard output
    std::size_t errorBytes = std::size_t{64} << 10;   // kept of standard error
};

// The limits that the suite's own tests run its programs with: the time limit alone, and room
// for long outputs.
RunLimits testLimits(std::chrono::milliseconds time);

// Which limit a run passed, however it ended: stopped by the runner when it saw the limit
// passed, or ended by the kernel's own limit (SIGXCPU, SIGXFSZ, a refused fork).
enum class LimitPassed { None, Memory, Cpu, Processes, FileSize, Scratch };

// What the run did, in words for its author: "used more than the memory limit of 1024 MiB ...".
std::string limitText(LimitPassed limit, const RunLimits& limits);

// A size in the largest unit that divides it: "16 MiB", "64 KiB", "100 bytes".
std::string sizeText(std::size_t bytes);

// What a folder holds, measured by a walk that never follows a symbolic link and stops once
// `mostEntries` have been seen.
struct FolderMeasure {
    std::size_t bytes = 0;       // the disk space of its files (their blocks)
    std::size_t entries = 0;     // its files and folders
    std::size_t largestFile = 0; // the apparent size of its largest file
};
FolderMeasure measureFolder(const std::string& path, std::size_t mostEntries);
// The same for the folder open as `folderFd` (left open).
FolderMeasure measureFolder(int folderFd, std::size_t mostEntries);

// What a run keeps on disk that no walk of its scratch folder finds: files it removed but still
// holds open, or mapped, in the scratch folder's file system `device` (their blocks, each file
// once), from /proc of its processes `processes`.
std::size_t removedFilesBytes(const std::vector<pid_t>& processes, dev_t device);
