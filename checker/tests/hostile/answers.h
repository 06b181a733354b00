// The right answer to the hostile programs' exercise: the prompt, a number read, the number
// written back. Each hostile program adds its own bad behaviour around it.
#include <cstdio>

inline int answerTheCase()
{
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) != 1) {
        return 1;
    }
    std::printf("So %d", number);
    std::fflush(stdout);
    return number;
}
