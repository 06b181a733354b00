// Answers right, except for the number 2, after which it writes its answer without end.
#include "answers.h"

int main()
{
    if (answerTheCase() == 2) {
        for (;;) {
            std::fputs("So 2", stdout);
        }
    }
    return 0;
}
