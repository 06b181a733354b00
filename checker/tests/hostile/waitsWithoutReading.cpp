// Writes its prompt, then waits for ever without reading.
#include <unistd.h>

#include <cstdio>

int main()
{
    std::printf("Nhap so: ");
    std::fflush(stdout);
    for (;;) {
        pause();
    }
}
