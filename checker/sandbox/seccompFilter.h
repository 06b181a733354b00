#pragma once

#include <string>
#include <vector>

#include <linux/filter.h>

// A seccomp filter that refuses a run the system calls a program of this suite never needs and
// a hostile one would use to reach outside its run:
// - sockets of every kind, pairs included (the network, the loopback address, the Unix sockets
//   of the teacher's sessions: tmux, D-Bus, systemd, cron, and the descriptors a socket could
//   bring in), and io_uring, which could open them past the filter;
// - System V IPC and POSIX message queues, which reach past the run, and memfd, whose memory
//   escapes its measure;
// - to a program, not to the compiler: changes to the modes, owners, times and extended
//   attributes of files, which Landlock does not govern (a program running as the user could
//   otherwise change those of the user's files);
// - new namespaces and mounts, the kernel's keyrings, BPF, perf events and userfaultfd;
// - any system call made through an entry whose numbers the filter does not know (the x32 ABI,
//   or another architecture's): the process is killed. On x86-64, 32-bit x86 programs are
//   filtered by their own numbers, and run.
// clone3 is refused as "not implemented", so that the C library falls back to clone, whose flags
// the filter can read.
class SeccompFilter {
  public:
    // A program, or the compiler, which sets the mode of the program it writes.
    enum class For { Program, Compiler };
    explicit SeccompFilter(For whom = For::Program);
    // Whether this architecture is known to the filter (x86-64 and AArch64).
    bool available() const { return !program.empty(); }

    // In the child, between fork and exec, after no_new_privs is set. Returns 0 or the errno.
    int install() const noexcept;

  private:
    std::vector<sock_filter> program;
};

// Whether the kernel takes seccomp filters; if not, why, in `refused`.
bool seccompAvailable(std::string& refused);
