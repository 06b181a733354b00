#include "sandbox/landlock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The kernel's interface, written out here: the system's headers may be older than the kernel
// and lack the later ABIs' fields and flags. Their values are fixed by the kernel's ABI.
namespace {

constexpr unsigned int createRulesetVersion = 1U << 0;
constexpr int rulePathBeneath = 1;

// ABI 1
constexpr std::uint64_t fsExecute = 1ULL << 0;
constexpr std::uint64_t fsWriteFile = 1ULL << 1;
constexpr std::uint64_t fsReadFile = 1ULL << 2;
constexpr std::uint64_t fsReadDir = 1ULL << 3;
constexpr std::uint64_t fsAbiOne = (1ULL << 13) - 1; // execute ... make a symbolic link
// ABI 2, 3 and 5
constexpr std::uint64_t fsRefer = 1ULL << 13;
constexpr std::uint64_t fsTruncate = 1ULL << 14;
constexpr std::uint64_t fsIoctlDev = 1ULL << 15;
// The rights that apply to a file that is not a folder.
constexpr std::uint64_t fsOnFiles = fsExecute | fsWriteFile | fsReadFile | fsTruncate | fsIoctlDev;
// ABI 4: TCP, bind and connect.
constexpr std::uint64_t netBindTcp = 1ULL << 0;
constexpr std::uint64_t netConnectTcp = 1ULL << 1;
// ABI 6: abstract Unix sockets and signals of processes outside the domain.
constexpr std::uint64_t scopeAbstractUnixSocket = 1ULL << 0;
constexpr std::uint64_t scopeSignal = 1ULL << 1;

struct RulesetAttributes {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};

struct PathBeneathAttributes {
    std::uint64_t allowedAccess;
    std::int32_t parentFd;
} __attribute__((packed));

#ifdef SYS_landlock_create_ruleset
long createRuleset(const RulesetAttributes* attributes, std::size_t size, unsigned int flags)
{
    return syscall(SYS_landlock_create_ruleset, attributes, size, flags);
}
long addRule(int ruleset, const PathBeneathAttributes* rule)
{
    return syscall(SYS_landlock_add_rule, ruleset, rulePathBeneath, rule, 0U);
}
long restrictSelf(int ruleset)
{
    return syscall(SYS_landlock_restrict_self, ruleset, 0U);
}
#else
long createRuleset(const RulesetAttributes*, std::size_t, unsigned int)
{
    errno = ENOSYS;
    return -1;
}
long addRule(int, const PathBeneathAttributes*)
{
    errno = ENOSYS;
    return -1;
}
long restrictSelf(int)
{
    errno = ENOSYS;
    return -1;
}
#endif

// Every file-system right the kernel of this ABI knows: all are denied but those a rule gives.
std::uint64_t handledFs(int abi)
{
    std::uint64_t handled = fsAbiOne;
    handled |= abi >= 2 ? fsRefer : 0;
    handled |= abi >= 3 ? fsTruncate : 0;
    handled |= abi >= 5 ? fsIoctlDev : 0;
    return handled;
}

std::uint64_t rightsOf(Access access, int abi)
{
    switch (access) {
    case Access::ReadOnly:
        return fsExecute | fsReadFile | fsReadDir;
    case Access::Device:
        return (fsReadFile | fsWriteFile | fsIoctlDev | fsTruncate) & handledFs(abi);
    case Access::ReadWrite:
        return handledFs(abi);
    }
    return 0;
}

} // namespace

int landlockAbi(std::string& refused)
{
    const long abi = createRuleset(nullptr, 0, createRulesetVersion);
    if (abi > 0) {
        return static_cast<int>(abi);
    }
    refused = errno == EOPNOTSUPP
                  ? "Landlock is built into the kernel but turned off (it is "
                    "missing from the kernel's lsm= boot parameter)"
                  : std::string("the kernel has no Landlock (") + std::strerror(errno) + ")";
    return 0;
}

void LandlockRules::allow(const std::string& path, Access access)
{
    paths.push_back(path);
    accesses.push_back(access);
}

int LandlockRules::makeRuleset(int& ruleset) const noexcept
{
    RulesetAttributes attributes{};
    attributes.handledAccessFs = handledFs(version);
    if (version >= 4) {
        attributes.handledAccessNet = netBindTcp | netConnectTcp; // no rule: no port at all
    }
    if (version >= 6) {
        attributes.scoped = scopeAbstractUnixSocket | scopeSignal;
    }
    const std::size_t size = version >= 6   ? sizeof attributes
                             : version >= 4 ? 2 * sizeof(std::uint64_t)
                                            : sizeof(std::uint64_t);
    ruleset = static_cast<int>(createRuleset(&attributes, size, 0));
    if (ruleset < 0) {
        return errno;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int fd = open(paths[i].c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) {
            continue; // a folder this system does not have, such as /lib32
        }
        struct stat status {};
        PathBeneathAttributes rule{};
        rule.parentFd = fd;
        rule.allowedAccess = rightsOf(accesses[i], version);
        if (fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode)) {
            rule.allowedAccess &= fsOnFiles;
        }
        const long added = addRule(ruleset, &rule);
        const int error = errno;
        close(fd);
        if (added != 0) {
            close(ruleset);
            ruleset = -1;
            return error;
        }
    }
    return 0;
}

int LandlockRules::applyRuleset(int ruleset) noexcept
{
    const long restricted = restrictSelf(ruleset);
    const int error = errno;
    close(ruleset);
    return restricted == 0 ? 0 : error;
}

int LandlockRules::restrictThisProcess() const noexcept
{
    int ruleset = -1;
    if (const int error = makeRuleset(ruleset); error != 0) {
        return error;
    }
    return applyRuleset(ruleset);
}
