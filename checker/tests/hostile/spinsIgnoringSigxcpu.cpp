// A hostile submission of the sandbox's test: computes past the CPU limit, ignoring SIGXCPU, the
// kernel's warning. It answers right only after 4 s of CPU time, which the kernel's own limit,
// a second past the check's (2 s in the test), would not let it have either.
#include <csignal>
#include <cstdio>
#include <ctime>

int main()
{
    std::signal(SIGXCPU, SIG_IGN);
    volatile unsigned long spins = 0;
    while (std::clock() < 4 * CLOCKS_PER_SEC) {
        spins = spins + 1;
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1) {
        std::printf("So %d", number);
    }
}
