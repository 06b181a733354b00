// Crashes before writing anything, as a bad pointer does.
#include <csignal>

int main()
{
    std::raise(SIGSEGV);
    return 0;
}
