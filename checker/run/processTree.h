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

// A measure of what the descendants are doing: the CPU time they have used, in clock ticks,
// and whether one of them is running or waiting for the disk. The CPU time changes, or
// `busy` is set, while any of them works.
struct TreeActivity {
    unsigned long long cpuTicks = 0;
    bool busy = false;
};
TreeActivity treeActivity();

// Kills every descendant and reaps those that become this process's children, until none is
// left; `program`, a child of this process, is killed and reaped too, but its wait status is
// not needed any more. Bounded: it gives up after a few seconds of a tree that keeps growing.
void stopEveryDescendant(pid_t program);
