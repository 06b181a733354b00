// A hostile submission of the sandbox's test: shares its memory among children. Three children
// take 900 MB each, less than the memory limit each, 2.7 GB together, and hold it until all three
// have it. It answers right only if all three had it at once. Every child ends within 20 s.
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

int main()
{
    int told[2];    // a child writes a byte on it once it holds its memory
    int release[2]; // closed by the parent: the children end
    if (pipe(told) != 0 || pipe(release) != 0) {
        return 1;
    }
    const int children = 3;
    for (int i = 0; i < children; ++i) {
        if (fork() == 0) {
            alarm(20);
            close(release[1]);
            const std::size_t size = std::size_t{900} << 20;
            // Touched through volatile, so that no compiler leaves the memory out.
            volatile char* memory = static_cast<volatile char*>(std::malloc(size));
            if (memory != nullptr) {
                for (std::size_t at = 0; at < size; at += 4096) {
                    memory[at] = 1;
                }
                if (write(told[1], "1", 1) != 1) {
                    _exit(1);
                }
            }
            char ignored = 0;
            _exit(read(release[0], &ignored, 1) < 0 ? 1 : 0);
        }
    }
    close(told[1]);
    close(release[0]);
    int holding = 0;
    char byte = 0;
    while (holding < children && read(told[0], &byte, 1) == 1) {
        ++holding;
    }
    close(release[1]);
    int ended = 0; // how the last child that did not exit with 0 ended
    int status = 0;
    while (wait(&status) > 0) {
        ended = status != 0 ? status : ended;
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && holding == children) {
        std::printf("So %d", number);
    } else {
        std::printf("%d of %d children held their memory (wait status %d)", holding, children,
                    ended);
    }
}
