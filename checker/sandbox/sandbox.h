#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

#include "sandbox/isolation.h"

// What a run may reach besides the system's own folders (/usr, /bin, /lib..., /etc), four
// devices (/dev/null, /dev/zero, /dev/random, /dev/urandom) and its scratch folder, and how far
// it is kept from the rest (see Isolation).
struct SandboxPlan {
    Isolation isolation = Isolation::None;
    std::vector<std::string> readable;    // its own files and folders: its submission, the
                                          // installation of an interpreter outside /usr
    std::vector<std::string> writable;    // folders it may write besides its scratch (the output
                                          // folder of a build)
    std::vector<std::string> pathFolders; // put in front of the PATH it gets
    std::string scratchParent;            // where its scratch folders are made ($TMPDIR if empty)
    bool compiler = false; // the compiler runs, which may set the modes of the files it writes
};

// A resource limit as the program gets it.
struct ResourceLimit {
    int resource;
    rlimit value;
};

// Everything a program is started with.
struct StartRequest {
    std::vector<std::string> command; // the program's path and its arguments
    int input = -1;                   // its standard input, output and error
    int output = -1;
    int errors = -1;
    std::string scratch;  // its working folder, the only one it may write, on this side
    std::string viewRoot; // an empty folder: with namespaces, the mount point of its view
    std::vector<ResourceLimit> limits;
    int processLimit = 0; // its processes and threads at once (0: none)
    // With namespaces, its scratch folder is a file system in memory of this size and number
    // of files and folders (0: no limit of its own).
    std::size_t scratchBytes = 0;
    std::size_t scratchEntries = 0;
    SandboxPlan plan;
};

struct StartedProgram {
    pid_t pid = -1;      // the child of this process: the program itself, or with namespaces the
                         // supervisor that holds them
    int statusFd = -1;   // with namespaces: where the program's wait status arrives
    int supervisors = 0; // processes of the sandbox between this process and the program
    int execError = 0;   // not 0: the program could not be started (the errno of execve)
    int scratchFd = -1;  // with namespaces: the scratch folder's file system, open (the caller
                         // closes it; the file system goes when it does and the namespaces have)
};

// The sandbox could not be set up: the check's failure, not the program's.
class SandboxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Starts the program of `request` in its sandbox. The caller owns the descriptors it gave.
// Throws SandboxError.
StartedProgram startProgram(const StartRequest& request);

// What the supervisor of a program in namespaces tells of its end, on StartedProgram::statusFd.
struct ProgramEnd {
    int waitStatus = 0;
    long long cpuMicroseconds = 0; // the program's own CPU time, its reaped children's included
};

// The user a program gets when the check runs as root: a number of its own for the process
// that runs it, far above the users of a system, so that the programs of different workers
// cannot signal one another and each has its own count of processes.
uid_t sandboxUserFor(pid_t runner);

// Whether `path` (absolute) lies in the system's folders, which every run may read.
bool inSystemFolders(const std::string& path);

// Whether the user running the check may make namespaces and mount in them; when not, what the
// kernel refused, with what to do about it. Tried in child processes.
bool namespacesWork(std::string& refused);
