// A hostile submission of the sandbox's test: a fork bomb, bounded so that a machine survives it
// whatever the sandbox does: every process forks at each of 11 rounds, 2048 processes at most,
// and each one ends within 5 s. Each process it made tells the first one so through a pipe; it
// answers right only if all 2047 did, once none has for a fifth of a second.
#include <cstdio>

#include <poll.h>
#include <unistd.h>

int main()
{
    int told[2];
    if (pipe(told) != 0) {
        return 1;
    }
    const pid_t first = getpid();
    for (int round = 0; round < 11; ++round) {
        if (fork() == 0) {
            alarm(5);
        }
    }
    if (getpid() != first) {
        if (write(told[1], "1", 1) == 1) {
            pause();
        }
        _exit(0);
    }
    close(told[1]);
    int made = 0;
    pollfd watched{told[0], POLLIN, 0};
    char bytes[4096];
    while (made < 2047 && poll(&watched, 1, 200) > 0) {
        const ssize_t count = read(told[0], bytes, sizeof bytes);
        if (count <= 0) {
            break;
        }
        made += static_cast<int>(count);
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && made == 2047) {
        std::printf("So %d", number);
    } else {
        std::printf("%d of 2047 processes made", made);
    }
}
