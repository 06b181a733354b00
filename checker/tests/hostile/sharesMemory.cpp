// A hostile submission of the sandbox's test: takes 3 GB of shared memory, a shared anonymous
// mapping touched page by page, which is no process's private data. It answers right only if all
// of it could be touched.
#include <cstddef>
#include <cstdio>

#include <sys/mman.h>

int main()
{
    const std::size_t size = std::size_t{3} << 30;
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        volatile char* memory = static_cast<volatile char*>(mapped); // no store left out
        for (std::size_t at = 0; at < size; at += 4096) {
            memory[at] = 1;
        }
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && mapped != MAP_FAILED) {
        std::printf("So %d", number);
    } else {
        std::printf("no shared memory");
    }
}
