#pragma once

#include <string>
#include <vector>

#include <linux/filter.h>

// A seccomp filter that refuses a run the system calls a program of this suite never needs and
// a hostile one would use to reach outside its run:
// - sockets of every kind (the network, the loopback address, the Unix sockets of the teacher's
//   sessions: tmux, D-Bus, systemd, cron), and io_uring, which could open them past the filter;
// - System V and POSIX message-queue IPC and memfd, whose memory outlives the run or escapes its
//   measure;
// - new namespaces and mounts, the kernel's keyrings, BPF, perf events and userfaultfd;
// - any system call made through an entry whose numbers the filter does not know (the x32 ABI,
//   or another architecture's): the process is killed. On x86-64, 32-bit x86 programs are
//   filtered by their own numbers, and run.
// clone3 is refused as "not implemented", so that the C library falls back to clone, whose flags
// the filter can read.
class SeccompFilter {
  public:
    SeccompFilter();
    // Whether this architecture is known to the filter (x86-64 and AArch64).
    bool available() const { return !program.empty(); }

    // In the child, between fork and exec, after no_new_privs is set. Returns 0 or the errno.
    int install() const noexcept;

  private:
    std::vector<sock_filter> program;
};

// Whether the kernel takes seccomp filters; if not, why, in `refused`.
bool seccompAvailable(std::string& refused);
