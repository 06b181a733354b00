#pragma once

#include <optional>
#include <string>
#include <vector>

// How far a run of a submitted program is kept from everything else, weakest first:
// - None: the run's limits only; the program can do whatever the user running the check can.
// - Landlock: Landlock and a seccomp filter, no namespaces: the program reads only the
//   system's folders and its own submission, writes only its scratch folder, opens no socket,
//   and (Landlock ABI 6 and later) signals only its own processes.
// - Namespaces: user, mount, PID, network, IPC and UTS namespaces and the seccomp filter: the
//   program sees a file system made of the system's folders (read-only), its submission and
//   its scratch, its own processes only, and no network.
// - Strict: both, Landlock inside the namespaces.
// When the check runs as root, a sandboxed program also runs as an unprivileged user of its own.
enum class Isolation { None, Landlock, Namespaces, Strict };

std::string isolationName(Isolation isolation); // "none", "landlock", "namespaces", "strict"
std::optional<Isolation> isolationNamed(const std::string& name);

// What this kernel, and the user running the check, allow; probed once, in child processes.
struct KernelSupport {
    bool namespaces = false;
    std::string namespacesRefused; // what the kernel refused, when it did
    int landlockAbi = 0;
    std::string landlockRefused;
    bool seccomp = false;
    std::string seccompRefused;
    bool asRoot = false; // sandboxed programs get a user of their own
};
const KernelSupport& kernelSupport();

bool isOffered(Isolation isolation, const KernelSupport& support);
// The strongest level offered here.
Isolation strongestOffered(const KernelSupport& support);
// Why `isolation` is not offered here and what to do about it, in one line.
std::string whyNotOffered(Isolation isolation, const KernelSupport& support);
// The level in force, in one line for the top of a report: "strict (...)".
std::string isolationSummary(Isolation isolation, const KernelSupport& support);
