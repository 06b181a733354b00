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

constexpr unsigned int namespaceFlags = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS |
                                        CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

constexpr std::uint32_t offsetOfNumber = offsetof(seccomp_data, nr);
constexpr std::uint32_t offsetOfArchitecture = offsetof(seccomp_data, arch);
// The low 32 bits of the first argument (little-endian on every architecture known here).
constexpr std::uint32_t offsetOfFirstArgument = offsetof(seccomp_data, args);

// The calls of one architecture that the filter refuses, by their numbers there.
struct Refusals {
    unsigned int architecture;
    std::uint32_t lowestOtherAbi;                // numbers from here on: another ABI (x32)
    std::vector<std::uint32_t> withAccessDenied; // the sockets
    std::vector<std::uint32_t> asNotImplemented; // io_uring; clone3, so that clone is used
    std::vector<std::uint32_t> withNotPermitted;
    std::vector<std::uint32_t> changesOfMetadata; // refused to programs, not to the compiler
    std::uint32_t clone;                          // refused when it asks for a namespace
};

// Calls too new for the system's headers; their numbers are the same on every architecture.
constexpr std::uint32_t fchmodat2 = 452;
constexpr std::uint32_t setxattrat = 463;
constexpr std::uint32_t removexattrat = 466;

#if defined(__x86_64__) && !defined(__ILP32__)
// The native calls, by the numbers of this build's headers, and the x32 ABI, which shares the
// architecture and whose numbers have this bit.
const Refusals nativeRefusals = {
    AUDIT_ARCH_X86_64,
    0x40000000U,
#elif defined(__aarch64__)
const Refusals nativeRefusals = {
    AUDIT_ARCH_AARCH64,
    0,
#endif
#if (defined(__x86_64__) && !defined(__ILP32__)) || defined(__aarch64__)
    {SYS_socket, SYS_socketpair},
    {SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register, SYS_clone3},
    {SYS_shmget,          SYS_shmat,       SYS_shmdt,      SYS_shmctl,      SYS_msgget,
     SYS_msgsnd,          SYS_msgrcv,      SYS_msgctl,     SYS_semget,      SYS_semop,
     SYS_semtimedop,      SYS_semctl,      SYS_mq_open,    SYS_mq_unlink,   SYS_memfd_create,
     SYS_memfd_secret,    SYS_keyctl,      SYS_add_key,    SYS_request_key, SYS_bpf,
     SYS_perf_event_open, SYS_userfaultfd, SYS_unshare,    SYS_setns,       SYS_mount,
     SYS_umount2,         SYS_pivot_root,  SYS_chroot,     SYS_fsopen,      SYS_fsconfig,
     SYS_fsmount,         SYS_fspick,      SYS_move_mount, SYS_open_tree,   SYS_mount_setattr},
#if defined(__x86_64__)
    {SYS_chmod,       SYS_fchmod,       SYS_fchmodat,     fchmodat2,     SYS_chown,
     SYS_fchown,      SYS_lchown,       SYS_fchownat,     SYS_utime,     SYS_utimes,
     SYS_futimesat,   SYS_utimensat,    SYS_setxattr,     SYS_lsetxattr, SYS_fsetxattr,
     SYS_removexattr, SYS_lremovexattr, SYS_fremovexattr, setxattrat,    removexattrat},
#else
    {SYS_fchmod, SYS_fchmodat, fchmodat2, SYS_fchown, SYS_fchownat, SYS_utimensat, SYS_setxattr,
     SYS_lsetxattr, SYS_fsetxattr, SYS_removexattr, SYS_lremovexattr, SYS_fremovexattr, setxattrat,
     removexattrat},
#endif
    SYS_clone};
#endif

#if defined(__x86_64__) && !defined(__ILP32__)
// 32-bit x86 programs, which call the kernel through its 32-bit entry, with the numbers of
// that ABI (fixed by the kernel): the same refusals, and the multiplexers socketcall and ipc,
// through which 32-bit programs reach sockets and System V IPC.
const Refusals compatibleRefusals = {
    AUDIT_ARCH_I386,
    0,
    {359, 360, 102},          // socket, socketpair, socketcall
    {425, 426, 427, 435},     // io_uring_setup, _enter, _register, clone3
    {395, 396, 397, 398, 399, // shmget, shmctl, shmat, shmdt, msgget
     400, 401, 402, 393, 394, // msgsnd, msgrcv, msgctl, semget, semctl
     420, 117, 277, 278, 356, // semtimedop_time64, ipc, mq_open, mq_unlink, memfd_create
     447, 288, 286, 287, 357, // memfd_secret, keyctl, add_key, request_key, bpf
     336, 374, 310, 346, 21,  // perf_event_open, userfaultfd, unshare, setns, mount
     22,  52,  217, 61,  430, // umount, umount2, pivot_root, chroot, fsopen
     431, 432, 433, 429, 428, // fsconfig, fsmount, fspick, move_mount, open_tree
     442},                    // mount_setattr
    {15,  94,  306, 452, 16,  // chmod, fchmod, fchmodat, fchmodat2, lchown
     182, 95,  198, 207, 212, // chown, fchown, lchown32, fchown32, chown32
     298, 30,  271, 299, 320, // fchownat, utime, utimes, futimesat, utimensat
     412, 226, 227, 228, 235, // utimensat_time64, setxattr, lsetxattr, fsetxattr, removexattr
     236, 237, 463, 466},     // lremovexattr, fremovexattr, setxattrat, removexattrat
    120};                     // clone
#endif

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
void refuse(std::vector<sock_filter>& block, const std::vector<std::uint32_t>& numbers, int error)
{
    for (const std::uint32_t number : numbers) {
        block.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1));
        block.push_back(statement(BPF_RET | BPF_K, refuseWith(error)));
    }
}

// The filter's part for one architecture: entered with the architecture in the accumulator;
// a call through any other goes on past it.
std::vector<sock_filter> blockFor(const Refusals& refusals, SeccompFilter::For whom)
{
    std::vector<sock_filter> block;
    block.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfNumber));
    if (refusals.lowestOtherAbi != 0) {
        // Another ABI sharing the architecture: killed, since its numbers mean other calls.
        block.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, refusals.lowestOtherAbi, 0, 1));
        block.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    refuse(block, refusals.withAccessDenied, EACCES);
    refuse(block, refusals.asNotImplemented, ENOSYS);
    refuse(block, refusals.withNotPermitted, EPERM);
    if (whom == SeccompFilter::For::Program) {
        refuse(block, refusals.changesOfMetadata, EPERM);
    }
    block.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, refusals.clone, 0, 3));
    block.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfFirstArgument));
    block.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, namespaceFlags, 0, 1));
    block.push_back(statement(BPF_RET | BPF_K, refuseWith(EPERM)));
    block.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // "If it is not this architecture, jump past the block", in front of it.
    block.insert(block.begin(),
                 statement(BPF_JMP | BPF_JA, static_cast<std::uint32_t>(block.size())));
    block.insert(block.begin(), jump(BPF_JMP | BPF_JEQ | BPF_K, refusals.architecture, 1, 0));
    return block;
}

} // namespace

SeccompFilter::SeccompFilter(For whom)
{
#if (defined(__x86_64__) && !defined(__ILP32__)) || defined(__aarch64__)
    std::vector<const Refusals*> architectures = {&nativeRefusals};
#if defined(__x86_64__)
    architectures.push_back(&compatibleRefusals);
#endif
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfArchitecture));
    for (const Refusals* refusals : architectures) {
        const std::vector<sock_filter> block = blockFor(*refusals, whom);
        program.insert(program.end(), block.begin(), block.end());
        // The blocks leave the accumulator holding the number: the architecture again.
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetOfArchitecture));
    }
    program.pop_back();
    // Any other architecture's entry: killed, since the filter cannot read its numbers.
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
#endif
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
    if (!SeccompFilter().available()) {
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
