#pragma once

#include <sys/types.h>

#include <vector>

// The processes that a run of a program starts are found through this process's tree: it is
// made a child subreaper, so a process whose parent ends (a background child, a daemon that
// called setsid) is handed to this process instead of to init, and so stays a descendant.
// The checker runs one program at a time in a process, so every descendant belongs to it.

// Makes this process a child subreaper.
void becomeSubreaper();

// Every process below this one, children first.
std::vector<pid_t> descendants();

// What the descendants use and do, as a run's limits count it:
// - each one's own CPU time, in clock ticks (its threads' together, not its children's: a
//   runner that remembers what each process used counts a child whose parent never reaped
//   it too), with the tick it started at, which tells a process from a later one with its pid;
// - whether one of them is running or waiting for the disk;
// - the memory they hold: each one's anonymous memory and shared memory (System V, POSIX,
//   shared anonymous mappings) that it has in RAM, and its page tables, so that a page shared
//   by several processes counts in each;
// - how many tasks (processes and threads) they are.
// The first `supervisors` generations below this process are the sandbox's own processes:
// nothing of theirs is the program's.
struct ProcessCpu {
    pid_t pid;
    unsigned long long started;
    unsigned long long ticks;
};
struct TreeUsage {
    std::vector<ProcessCpu> cpu;
    bool busy = false;
    unsigned long long memoryBytes = 0;
    long tasks = 0;
    std::vector<pid_t> programs; // the processes counted, the supervisors left out
};
TreeUsage treeUsage(int supervisors);

// The memory of `processes` as their proportional set size, with their page tables: a page that
// several of them share is divided among them, so that it counts once. Slower than treeUsage (it
// walks each page table), so it is asked only when the quick measure is over a limit. A process
// whose memory map cannot be read counts as treeUsage counts it.
unsigned long long proportionalMemoryBytes(const std::vector<pid_t>& processes);

// A look at whether a run sleeps where only its input, or a signal, can wake it: every task
// (thread) of `processes` asleep reading a pipe, waiting for a child, or paused (pause,
// sigsuspend); whether one of them reads the pipe whose inode is `inputPipe` (the run's standard
// input), and whether a process handles a signal (its handler may wake it; a signal it does not
// handle can only end it). With the number of times each task has been switched out in all, so
// that two looks with the same count tell that no task ran in between: a task woken between the
// reads of two files would otherwise look asleep. Not asleep when a task cannot be looked at (it
// is gone, or its kernel files may not be read).
struct RunSleep {
    bool asleep = false;
    bool readsInput = false;
    bool handlesSignals = false;
    unsigned long long switches = 0;
};
RunSleep lookAtSleep(const std::vector<pid_t>& processes, ino_t inputPipe);

// Clock ticks per second, for ProcessCpu::ticks.
long ticksPerSecond();

// Kills every descendant but the processes `keep` and theirs (running workers), and reaps
// those that become this process's children: what a worker that was killed left behind.
void stopStrayProcesses(const std::vector<pid_t>& keep);

// Kills every descendant and reaps those that become this process's children, until none is
// left; `program`, a child of this process, is killed and reaped too, but its wait status is
// not needed any more. Bounded: it gives up after a few seconds of a tree that keeps growing.
void stopEveryDescendant(pid_t program);
