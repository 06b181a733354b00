#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Landlock, the kernel's access control for unprivileged processes: a process restricts
// itself, and every process it starts afterwards, to the files it is given rights on, to no
// TCP port at all (ABI 4 and later) and to signalling and reaching the abstract Unix sockets
// of its own processes only (ABI 6 and later). A restriction cannot be lifted, only added to.

// The ABI version the kernel offers, 0 when it has no Landlock (or it is turned off), with the
// reason in `refused`.
int landlockAbi(std::string& refused);

// What a path of the rules may be used for.
enum class Access { ReadOnly, ReadWrite, Device };

// The rules of a run, made before the process that restricts itself is forked, so that the
// child needs no memory of its own to apply them: the paths and what each may be used for.
class LandlockRules {
  public:
    explicit LandlockRules(int abi) : version(abi) {}
    void allow(const std::string& path, Access access);
    int abi() const { return version; }

    // In the child, between fork and exec, and after no_new_privs is set: opens each path
    // (one that does not exist is left out), adds its rule and restricts this process.
    // Returns 0, or the errno of the step that failed.
    int restrictThisProcess() const noexcept;
    // The same, in two halves: the ruleset is made while the paths can still be opened (before
    // a change of user), and applied after.
    int makeRuleset(int& ruleset) const noexcept;
    static int applyRuleset(int ruleset) noexcept;

  private:
    int version;
    std::vector<std::string> paths;
    std::vector<Access> accesses;
};
