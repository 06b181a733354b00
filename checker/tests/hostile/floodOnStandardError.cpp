// Writes 50 MB on standard error, then answers right.
#include <string>

#include "answers.h"

int main()
{
    const std::string block(1 << 20, 'e');
    for (int i = 0; i < 50; ++i) {
        std::fwrite(block.data(), 1, block.size(), stderr);
    }
    answerTheCase();
    return 0;
}
