#include "run/scratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives the owner every right on each directory below `directory`, first, so that a program
// that took away its own rights on a folder cannot keep it from being removed.
void openUp(const fs::path& directory)
{
    std::error_code error;
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, error);
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            openUp(entry.path());
        }
    }
}

} // namespace

ScratchDirectory::ScratchDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/suitecheck-run-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory in " + pattern + ": " +
                                 std::strerror(errno));
    }
    where = name.data();
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code error;
    openUp(where);
    fs::remove_all(where, error); // symbolic links are removed, not followed
}
