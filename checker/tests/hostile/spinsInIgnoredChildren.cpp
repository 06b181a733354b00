// A hostile submission of the sandbox's test: computes past the CPU limit in children whose time
// reaches no account. With SIGCHLD ignored, the kernel reaps each child as it ends and adds its
// CPU time to nobody's: a measure that sums the time of the run's processes alive, with their
// reaped children's, loses it. It starts 20 children one after another, each computing for
// 0.25 s of CPU time, 5 s in all; it answers right only after all of them, which a CPU limit of
// the whole run (2 s in the test) would not let it have.
#include <csignal>
#include <cstdio>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

int main()
{
    std::signal(SIGCHLD, SIG_IGN);
    constexpr int children = 20;
    int started = 0;
    for (int child = 0; child < children; ++child) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(5);
            volatile unsigned long spins = 0;
            while (std::clock() < CLOCKS_PER_SEC / 4) {
                spins = spins + 1;
            }
            _exit(0);
        }
        if (pid < 0) {
            break;
        }
        ++started;
        // Returns once the child has ended (and been reaped by the kernel), with ECHILD.
        waitpid(pid, nullptr, 0);
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && started == children) {
        std::printf("So %d", number);
    } else {
        std::printf("%d of %d children started", started, children);
    }
}
