// Ignores SIGTERM, SIGINT and SIGHUP, and waits for ever without writing.
#include <csignal>

#include <unistd.h>

int main()
{
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    for (;;) {
        pause();
    }
}
