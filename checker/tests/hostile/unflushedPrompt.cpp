// Writes its prompt with printf and reads without flushing: into a pipe, the C library's
// standard output is buffered, so the prompt comes out only when the program ends.
#include <cstdio>

int main()
{
    int number = 0;
    std::printf("Nhap so: ");
    if (std::scanf("%d", &number) != 1) {
        return 1;
    }
    std::printf("So %d", number);
    return 0;
}
