// Writes lines without end, as `for (;;) puts("y");` does.
#include <cstdio>

int main()
{
    for (;;) {
        std::puts("y");
    }
}
