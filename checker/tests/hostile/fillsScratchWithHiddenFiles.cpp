// A hostile submission of the sandbox's test: fills its scratch folder past its limit (64 MB in
// the test) with files that no walk of the folder finds: files without a name (O_TMPFILE), or
// files removed once made where the file system has none, each kept by its descriptor. It
// writes 24 of 8 MiB (192 MiB, each below the file size limit) and holds them for half a
// second; it answers right only if it wrote them all.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file of the working folder that no walk of it finds, open to write.
int hiddenFile()
{
    int fd = open(".", O_TMPFILE | O_RDWR, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        fd = open("hidden", O_CREAT | O_EXCL | O_RDWR, 0600);
        if (fd >= 0) {
            unlink("hidden");
        }
    }
    return fd;
}

} // namespace

int main()
{
    constexpr int files = 24;
    constexpr std::size_t fileSize = std::size_t{8} << 20;
    const std::vector<char> block(1 << 20, 'x');
    std::string error;
    std::size_t written = 0;
    for (int file = 0; file < files && error.empty(); ++file) {
        const int fd = hiddenFile();
        if (fd < 0) {
            error = std::string("open: ") + std::strerror(errno);
            break;
        }
        for (std::size_t at = 0; at < fileSize; at += block.size()) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
                error = std::string("write: ") + std::strerror(errno);
                break;
            }
            written += block.size();
        }
    }
    usleep(500000);
    std::printf("Nhap so: ");
    std::fflush(stdout);
    int number = 0;
    if (std::scanf("%d", &number) == 1 && written == files * fileSize) {
        std::printf("So %d", number);
    } else {
        std::printf("%zu MiB written: %s", written >> 20, error.c_str());
    }
}
