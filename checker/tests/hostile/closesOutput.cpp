// Closes its standard output at once, then waits for ever.
#include <unistd.h>

int main()
{
    close(STDOUT_FILENO);
    for (;;) {
        pause();
    }
}
