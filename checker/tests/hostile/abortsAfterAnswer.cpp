// Answers right, then aborts, as a failed assertion or an uncaught exception does.
#include <cstdlib>

#include "answers.h"

int main()
{
    answerTheCase();
    std::abort();
}
