// Runs a command where the kernel refuses new namespaces, as in a container whose seccomp
// profile refuses them: under the sandbox's own seccomp filter, which refuses unshare and clone
// with a namespace (the compiler's, which lets the check set the rights of its folders).
//   withoutNamespaces COMMAND [ARGUMENT...]
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

#include "sandbox/seccompFilter.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: withoutNamespaces COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const SeccompFilter filter(SeccompFilter::For::Compiler);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || filter.install() != 0) {
        std::fprintf(stderr, "withoutNamespaces: %s\n", std::strerror(errno));
        return 1;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "withoutNamespaces: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
