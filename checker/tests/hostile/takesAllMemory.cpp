// Takes 4 GB of memory and touches every page of it, then answers right.
#include <cstring>
#include <vector>

#include "answers.h"

int main()
{
    std::vector<char*> blocks;
    for (int i = 0; i < 64; ++i) {
        char* block = new char[64 << 20];
        std::memset(block, 1, 64 << 20);
        blocks.push_back(block);
    }
    answerTheCase();
    return static_cast<int>(blocks.size()) - 64;
}
