// Writes its prompt, then waits for ever without reading, in timed sleeps: the check cannot tell
// that from a program about to go on, and stops it on the idle limit.
#include <unistd.h>

#include <cstdio>

int main()
{
    std::printf("Nhap so: ");
    std::fflush(stdout);
    for (;;) {
        sleep(1);
    }
}
