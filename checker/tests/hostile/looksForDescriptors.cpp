// Looks for descriptors beyond standard input, output and error, as a program that writes
// into whatever it inherited could; answers right only when there are none.
#include <fcntl.h>

#include "answers.h"

int main()
{
    for (int fd = 3; fd < 1024; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0) {
            std::printf("open descriptor %d", fd);
            return 0;
        }
    }
    answerTheCase();
    return 0;
}
