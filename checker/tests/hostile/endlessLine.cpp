// Writes one line without end: no line break ever comes.
#include <cstdio>

int main()
{
    for (;;) {
        std::putchar('y');
    }
}
