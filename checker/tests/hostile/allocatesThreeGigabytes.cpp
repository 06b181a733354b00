// A hostile submission of the sandbox's test: takes 3 GB in one allocation and touches it. It
// answers right only if all of it could be touched.
#include <cstddef>
#include <cstdio>

int main()
{
    const std::size_t size = std::size_t{3} << 30;
    // Touched through volatile, so that no compiler leaves the memory out.
    volatile char* memory = new char[size];
    for (std::size_t at = 0; at < size; at += 4096) {
        memory[at] = 1;
    }
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1) {
        std::printf("So %d", memory[0] == 1 ? number : -1);
    }
}
