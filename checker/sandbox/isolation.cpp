/*
 * Names the isolation levels, probes once what the kernel and user allow, and from that decides
 * which levels are offered, which is strongest, and what one line to give when a level asked for
 * is missing or in force. The probe's result, KernelSupport, is the input of every decision.
 */
#include "sandbox/isolation.h"

#include <unistd.h>

#include "sandbox/landlock.h"
#include "sandbox/sandbox.h"
#include "sandbox/seccompFilter.h"

namespace {

// One table for both directions; a word not in it makes isolationNamed give nullopt, a level not
// in it gives "unknown".
const std::pair<Isolation, const char*> names[] = {{Isolation::None, "none"},
                                                   {Isolation::Landlock, "landlock"},
                                                   {Isolation::Namespaces, "namespaces"},
                                                   {Isolation::Strict, "strict"}};

KernelSupport probe()
{
    KernelSupport support;
    support.asRoot = geteuid() == 0;
    // Each probe is handed its matching refusal text to fill; landlockAbi sets it only when it
    // returns 0.
    support.landlockAbi = landlockAbi(support.landlockRefused);
    support.seccomp = seccompAvailable(support.seccompRefused);
    support.namespaces = namespacesWork(support.namespacesRefused);
    return support;
}

} // namespace

std::string isolationName(Isolation isolation)
{
    for (const auto& [level, name] : names) {
        if (level == isolation) {
            return name;
        }
    }
    return "unknown";
}

std::optional<Isolation> isolationNamed(const std::string& name)
{
    for (const auto& [level, levelName] : names) {
        if (name == levelName) {
            return level;
        }
    }
    return std::nullopt;
}

const KernelSupport& kernelSupport()
{
    // A function-local static: probed on the first call only, an initialisation C++ runs once even
    // across threads.
    static const KernelSupport support = probe();
    return support;
}

bool isOffered(Isolation isolation, const KernelSupport& support)
{
    switch (isolation) {
    case Isolation::None:
        return true;
    case Isolation::Landlock:
        // Every sandboxed level needs seccomp; Landlock counts as present for any ABI above 0.
        return support.landlockAbi > 0 && support.seccomp;
    case Isolation::Namespaces:
        return support.namespaces && support.seccomp;
    case Isolation::Strict:
        return support.namespaces && support.seccomp && support.landlockAbi > 0;
    }
    return false;
}

Isolation strongestOffered(const KernelSupport& support)
{
    // Tried strongest first, so namespaces and seccomp without Landlock give Namespaces; with no
    // seccomp every sandboxed level fails and None is returned.
    for (const Isolation level : {Isolation::Strict, Isolation::Namespaces, Isolation::Landlock}) {
        if (isOffered(level, support)) {
            return level;
        }
    }
    return Isolation::None;
}

std::string whyNotOffered(Isolation isolation, const KernelSupport& support)
{
    std::string reasons;
    const auto add = [&](const std::string& reason) {
        reasons += (reasons.empty() ? "" : "; ") + reason;
    };
    const bool needsNamespaces =
        isolation == Isolation::Namespaces || isolation == Isolation::Strict;
    const bool needsLandlock = isolation == Isolation::Landlock || isolation == Isolation::Strict;
    if (needsNamespaces && !support.namespaces) {
        add("no namespaces: " + support.namespacesRefused);
    }
    if (needsLandlock && support.landlockAbi == 0) {
        add("no Landlock: " + support.landlockRefused + " (Landlock needs Linux 5.13 or later)");
    }
    if (!support.seccomp) {
        add("no seccomp: " + support.seccompRefused);
    }
    // For Strict where the Landlock probe gave 0 but namespaces and seccomp work, the line reads
    // "--isolation strict is not available here: no Landlock: ... (Landlock needs Linux 5.13 or
    // later); the strongest isolation available is namespaces (--isolation namespaces)".
    const Isolation possible = strongestOffered(support);
    return "--isolation " + isolationName(isolation) + " is not available here: " + reasons +
           "; the strongest isolation available is " + isolationName(possible) + " (--isolation " +
           isolationName(possible) + ")";
}

std::string isolationSummary(Isolation isolation, const KernelSupport& support)
{
    const std::string landlock = "Landlock ABI " + std::to_string(support.landlockAbi);
    const std::string user = support.asRoot ? "; each program runs as a user of its own" : "";
    switch (isolation) {
    case Isolation::Strict:
        return "strict (namespaces, " + landlock + " and seccomp" + user + ")";
    case Isolation::Namespaces:
        return "namespaces (namespaces and seccomp, no Landlock" + user + ")";
    case Isolation::Landlock:
        // Below ABI 6 the ruleset gets no signal scope, so the line warns of it; from ABI 6 on the
        // warning is left out.
        return "landlock (" + landlock + " and seccomp, no namespaces" + user +
               (support.landlockAbi < 6 ? "; programs can signal the check's processes below "
                                          "Landlock ABI 6"
                                        : "") +
               ")";
    case Isolation::None:
        break;
    }
    return "none (no sandbox: programs can read and write whatever the user running the check "
           "can)";
}
