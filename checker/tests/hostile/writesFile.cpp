// Writes a file into its working directory, then answers right.
#include <fstream>

#include "answers.h"

int main()
{
    std::ofstream("left-behind.txt") << "written by the checked program\n";
    answerTheCase();
    return 0;
}
