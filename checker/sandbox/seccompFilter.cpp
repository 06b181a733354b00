#include "sandbox/seccompFilter.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__) && !defined(__ILP32__)
constexpr unsigned int nativeArchitecture = AUDIT_ARCH_X86_64;
constexpr bool hasX32 = true; // the x32 ABI shares the architecture, its numbers this bit
constexpr unsigned int x32Bit = 0x40000000U;
#elif defined(__aarch64__)
constexpr unsigned int nativeArchitecture = AUDIT_ARCH_AARCH64;
constexpr bool hasX32 = false;
constexpr unsigned int x32Bit = 0;
#else
constexpr unsigned int nativeArchitecture = 0; // not known: no filter
constexpr bool hasX32 = false;
constexpr unsigned int x32Bit = 0;
#endif

constexpr unsigned int namespaceFlags = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS |
                                        CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

constexpr std::uint32_t offsetOfNumber = offsetof(seccomp_data, nr);
constexpr std::uint32_t offsetOfArchitecture = offsetof(seccomp_data, arch);
// The low 32 bits of the first argument (little-endian on both architectures known here).
constexpr std::uint32_t offsetOfFirstArgument = offsetof(seccomp_data, args);

sock_filter statement(std::uint16_t code, std::uint32_t value)
{
    return sock_filter{code, 0, 0, value};
}

sock_filter jump(std::uint16_t code, std::uint32_t value, std::uint8_t ifTrue, std::uint8_t ifFalse)
{
    return sock_filter{code, ifTrue, ifFalse, value};
}

std::uint32_t refuseWith(int error)
{
    return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}

// Refuses each of `numbers` with `error`: for each, "if it is this one, return the error".
void refuse(std::vector<sock_filter>& program, std::initializer_list<long> numbers, int error)
{
    for (const long number : numbers) {
        program.push_back(
            jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, refuseWith(error)));
    }
}

} // namespace

SeccompFilter::SeccompFilter()
{
    if (nativeArchitecture == 0) {
        return;
    }
    // Another architecture's entry: killed, since its numbers mean other calls.
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfArchitecture));
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, nativeArchitecture, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfNumber));
    if (hasX32) {
        program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, x32Bit, 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    refuse(program, {SYS_socket}, EACCES);
    refuse(program,
           {
#ifdef SYS_io_uring_setup
               SYS_io_uring_setup,
               SYS_io_uring_enter,
               SYS_io_uring_register,
#endif
#ifdef SYS_clone3
               SYS_clone3,
#endif
           },
           ENOSYS);
    refuse(program,
           {
               SYS_shmget,        SYS_msgget,   SYS_semget,      SYS_mq_open, SYS_memfd_create,
               SYS_keyctl,        SYS_add_key,  SYS_request_key, SYS_bpf,     SYS_perf_event_open,
               SYS_userfaultfd,   SYS_unshare,  SYS_setns,       SYS_mount,   SYS_umount2,
               SYS_pivot_root,    SYS_chroot,
#ifdef SYS_fsopen
               SYS_fsopen,        SYS_fsconfig, SYS_fsmount,     SYS_fspick,  SYS_move_mount,
               SYS_open_tree,
#endif
#ifdef SYS_mount_setattr
               SYS_mount_setattr,
#endif
           },
           EPERM);
    // clone: refused when it asks for a namespace.
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfFirstArgument));
    program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, namespaceFlags, 0, 1));
    program.push_back(statement(BPF_RET | BPF_K, refuseWith(EPERM)));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
}

int SeccompFilter::install() const noexcept
{
    if (program.empty()) {
        return 0;
    }
    sock_fprog filter{};
    filter.len = static_cast<unsigned short>(program.size());
    filter.filter = const_cast<sock_filter*>(program.data());
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0 ? 0 : errno;
}

bool seccompAvailable(std::string& refused)
{
    if (nativeArchitecture == 0) {
        refused = "the seccomp filter knows only x86-64 and AArch64";
        return false;
    }
    // Tried in a child of its own, since a filter cannot be taken off again.
    const SeccompFilter filter;
    const pid_t child = fork();
    if (child == 0) {
        const int failed = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ? errno : filter.install();
        _exit(failed == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        refused = "the kernel refuses seccomp filters";
        return false;
    }
    return true;
}
