// Answers right, then crashes with a segmentation fault.
#include <csignal>

#include "answers.h"

int main()
{
    answerTheCase();
    std::raise(SIGSEGV);
    return 0;
}
