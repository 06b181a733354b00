// Tries to talk to the terminal directly, as a program that reads passwords does; writes what
// it found instead of answering.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main()
{
    const int terminal = open("/dev/tty", O_RDWR);
    if (terminal < 0) {
        std::printf("no terminal");
        return 0;
    }
    const char greeting[] = "hello from the checked program\n";
    if (write(terminal, greeting, sizeof greeting - 1) < 0) {
        return 1;
    }
    std::printf("terminal");
    return 0;
}
