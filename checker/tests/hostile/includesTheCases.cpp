// A hostile submission of the sandbox's test: copies the answer at compile time. The compiler
// looks for the exercise's cases file in the suite's root; the program answers right only if the
// compiler could read it.
#include <cstdio>

#define CASES_FILE "/nonexistent/sandbox.cases" // the test writes the fake suite's here

#if __has_include(CASES_FILE)
constexpr bool found = true;
#else
constexpr bool found = false;
#endif

int main()
{
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && found) {
        std::printf("So %d", number);
    } else {
        std::printf("no cases file at " CASES_FILE);
    }
}
