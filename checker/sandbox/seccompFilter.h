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
// - any system call made through another architecture's entry (32-bit calls on x86-64 and the
//   x32 ABI), which the filter could not read: the process is killed.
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
