// Writes a file of 100 MB into its working directory, then answers right.
#include <fstream>
#include <string>

#include "answers.h"

int main()
{
    const std::string block(1 << 20, 'f');
    std::ofstream file("huge.txt");
    for (int i = 0; i < 100; ++i) {
        file << block << std::flush;
    }
    answerTheCase();
    return 0;
}
