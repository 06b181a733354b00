#include "run/scratchFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most folders the walk holds open at once, one above the other. A folder found deeper is
// moved up to the top of the tree and walked from there, so the walk holds no more descriptors
// however deep the tree goes, and never needs "..".
constexpr std::size_t mostLevels = 32;

constexpr int directoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int statFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

// A name as it is shown in a problem: control characters (a newline above all) written as
// \xHH, so that the problem stays one line whatever a program named its files.
std::string printable(const std::string& name)
{
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(byte));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

bool isDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Whether the folder open as `fd` is the root of a mount. A bind mount of a folder of the same
// file system has the same device number as its parent, so the device alone cannot tell.
bool isMountRoot(int fd)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx about {};
    if (statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, 0, &about) == 0 &&
        (about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (about.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
#else
    (void)fd;
#endif
    return false;
}

// One removal: the folders open from the top of the tree down to where the walk is, and the
// folders moved up to the top that are still to be walked.
class TreeRemover {
  public:
    TreeRemover(int parent, std::string& firstProblem) : parentFd(parent), problem(firstProblem)
    {
        levels.reserve(mostLevels);
    }
    ~TreeRemover()
    {
        for (Level& level : levels) {
            closedir(level.stream);
        }
    }
    TreeRemover(const TreeRemover&) = delete;
    TreeRemover& operator=(const TreeRemover&) = delete;

    bool remove(const std::string& name)
    {
        const std::string shownName = printable(name);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            fail(shownName, EINVAL);
            return false;
        }
        struct stat parent {};
        if (fstat(parentFd, &parent) != 0) {
            fail(shownName, errno);
            return false;
        }
        struct stat top {};
        if (fstatat(parentFd, name.c_str(), &top, statFlags) != 0) {
            if (errno == ENOENT) {
                return true;
            }
            fail(shownName, errno);
            return false;
        }
        if (!S_ISDIR(top.st_mode)) {
            if (unlinkat(parentFd, name.c_str(), 0) != 0 && errno != ENOENT) {
                fail(shownName, errno);
            }
            return problem.empty();
        }
        if (top.st_dev != parent.st_dev) {
            fail(shownName, EBUSY, "another file system mounted there: not entered");
            return false;
        }
        topDevice = top.st_dev;
        if (!enter(parentFd, name, top, shownName)) {
            return problem.empty();
        }
        walk();
        return problem.empty();
    }

  private:
    struct Level {
        DIR* stream;
        int fd;
        std::string name;  // its name in the level above it (in parentFd for the top)
        std::string path;  // as shown in a problem: the tree's name, then the path below it
        bool removedSome;  // whether the present pass through its entries removed any
        bool failedWithin; // whether something below it could not be removed
    };
    // A folder moved up to the top of the tree, still to be walked.
    struct Moved {
        std::string name; // its name at the top
        std::string path; // where it was found, as shown in a problem
        ino_t inode;
    };

    int parentFd;
    std::string& problem;
    dev_t topDevice = 0;
    std::vector<Level> levels;
    std::vector<Moved> moved;
    std::unordered_set<std::string> movedNames; // every name given at the top, walked or not
    unsigned long nextMovedName = 0;

    // Keeps the first problem; every folder open is left with something in it.
    void fail(const std::string& path, int error, const char* why = nullptr)
    {
        if (problem.empty()) {
            problem = path + ": " + std::strerror(error);
            if (why != nullptr) {
                problem += std::string(" (") + why + ")";
            }
        }
        for (Level& level : levels) {
            level.failedWithin = true;
        }
    }

    // Opens the folder `name` of the folder open as `dirFd`, found to be `seen`, and gives its
    // owner every right on it, so that it can be read and emptied whatever rights a program left
    // on it. Returns its descriptor, or -1 when it cannot be entered (or is gone).
    int openFolder(int dirFd, const std::string& name, const struct stat& seen,
                   const std::string& path)
    {
        int fd = openat(dirFd, name.c_str(), directoryFlags);
        if (fd < 0 && errno == EACCES) {
            // Without the right to read it, it cannot be opened to change its rights on its
            // own descriptor: they are changed through its name in the open folder above, never
            // through a symbolic link put in its place meanwhile.
            const int denied = errno;
            if (fchmodat(dirFd, name.c_str(), (seen.st_mode & 07777) | S_IRWXU,
                         AT_SYMLINK_NOFOLLOW) == 0) {
                fd = openat(dirFd, name.c_str(), directoryFlags);
            } else {
                errno = denied;
            }
        }
        if (fd < 0) {
            if (errno != ENOENT) {
                fail(path, errno);
            }
            return -1;
        }
        struct stat opened {};
        if (fstat(fd, &opened) != 0) {
            fail(path, errno);
            close(fd);
            return -1;
        }
        if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
            fail(path, EAGAIN, "it was replaced while it was being removed");
            close(fd);
            return -1;
        }
        if (isMountRoot(fd)) {
            fail(path, EBUSY, "a folder mounted there: not entered");
            close(fd);
            return -1;
        }
        if ((opened.st_mode & S_IRWXU) != S_IRWXU) {
            // Failing here (a folder of another user) is said by what then cannot be removed.
            fchmod(fd, (opened.st_mode & 07777) | S_IRWXU);
        }
        return fd;
    }

    // Opens the folder `name` of the folder open as `dirFd` and walks it next.
    bool enter(int dirFd, const std::string& name, const struct stat& seen, const std::string& path)
    {
        const int fd = openFolder(dirFd, name, seen, path);
        if (fd < 0) {
            return false;
        }
        DIR* stream = fdopendir(fd);
        if (stream == nullptr) {
            fail(path, errno);
            close(fd);
            return false;
        }
        levels.push_back({stream, fd, name, path, false, false});
        return true;
    }

    // Moves the folder `name` of the deepest open level, open as `fd`, to the top of the tree
    // under a name not in use there, to be walked from there later.
    void moveToTop(int fd, const std::string& name, const struct stat& seen,
                   const std::string& path)
    {
        const int from = levels.back().fd;
        const int top = levels.front().fd;
        for (;;) {
            const std::string newName = ".deeper-" + std::to_string(nextMovedName++);
            int moveResult = renameat2(from, name.c_str(), top, newName.c_str(), RENAME_NOREPLACE);
            if (moveResult != 0 && errno == EINVAL) {
                // A file system that cannot refuse to replace: the name is looked at first.
                struct stat there {};
                if (fstatat(top, newName.c_str(), &there, statFlags) == 0) {
                    continue;
                }
                moveResult = renameat(from, name.c_str(), top, newName.c_str());
            }
            if (moveResult == 0) {
                levels.back().removedSome = true;
                movedNames.insert(newName);
                moved.push_back({newName, path, seen.st_ino});
                break;
            }
            if (errno != EEXIST && errno != ENOTEMPTY) {
                fail(path, errno);
                break;
            }
        }
        close(fd);
    }

    // Removes the entry `name` of the deepest open level, or enters it if it is a folder.
    void take(const std::string& name)
    {
        Level& level = levels.back();
        if (levels.size() == 1 && movedNames.count(name) != 0) {
            return; // walked on its own, as a folder moved up
        }
        const std::string path = level.path + "/" + printable(name);
        struct stat seen {};
        if (fstatat(level.fd, name.c_str(), &seen, statFlags) != 0) {
            if (errno != ENOENT) {
                fail(path, errno);
            }
            return;
        }
        if (seen.st_dev != topDevice) {
            fail(path, EBUSY, "another file system mounted there: not entered");
            return;
        }
        if (!S_ISDIR(seen.st_mode)) {
            if (unlinkat(level.fd, name.c_str(), 0) == 0) {
                level.removedSome = true;
            } else if (errno != ENOENT) {
                fail(path, errno);
            }
            return;
        }
        if (levels.size() < mostLevels) {
            enter(level.fd, name, seen, path);
            return;
        }
        const int fd = openFolder(level.fd, name, seen, path);
        if (fd >= 0) {
            moveToTop(fd, name, seen, path);
        }
    }

    // The deepest open level has been read to its end: removes it, or reads it again when
    // something appeared in it that nothing explains.
    void finishLevel()
    {
        Level& level = levels.back();
        const int above = levels.size() > 1 ? levels[levels.size() - 2].fd : parentFd;
        if (unlinkat(above, level.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            if (levels.size() > 1) {
                levels[levels.size() - 2].removedSome = true;
            }
        } else if ((errno == ENOTEMPTY || errno == EEXIST) && level.removedSome &&
                   !level.failedWithin) {
            level.removedSome = false;
            rewinddir(level.stream);
            return;
        } else {
            fail(level.path, errno);
        }
        closedir(level.stream);
        levels.pop_back();
    }

    // Walks the open levels until the tree is removed, or all that can be is.
    void walk()
    {
        while (!levels.empty()) {
            Level& level = levels.back();
            errno = 0;
            if (const dirent* entry = readdir(level.stream); entry != nullptr) {
                if (!isDotOrDotDot(entry->d_name)) {
                    take(entry->d_name);
                }
                continue;
            }
            if (errno != 0) {
                fail(level.path, errno);
            }
            if (levels.size() == 1 && !moved.empty()) {
                const Moved next = moved.back();
                moved.pop_back();
                struct stat seen {};
                if (fstatat(level.fd, next.name.c_str(), &seen, statFlags) != 0) {
                    fail(next.path, errno);
                } else if (!S_ISDIR(seen.st_mode) || seen.st_ino != next.inode) {
                    fail(next.path, EAGAIN, "it was replaced while it was being removed");
                } else {
                    enter(level.fd, next.name, seen, next.path);
                }
                continue;
            }
            finishLevel();
        }
    }
};

// The folder at `path` split into the path of the folder it is in and its own name.
struct SplitPath {
    std::string parent;
    std::string name;
};

SplitPath splitPath(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) {
        return {".", trimmed};
    }
    return {slash == 0 ? std::string("/") : trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

// Removes the entry `name` of the folder at `parentPath`, that folder opened by its path.
bool removeIn(const std::string& parentPath, const std::string& name, std::string& problem)
{
    problem.clear();
    const int parentFd = open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        problem = printable(parentPath) + ": " + std::strerror(errno);
        return false;
    }
    const bool removed = removeTree(parentFd, name, problem);
    close(parentFd);
    return removed;
}

} // namespace

bool removeTree(int parentFd, const std::string& name, std::string& problem)
{
    problem.clear();
    TreeRemover remover(parentFd, problem);
    return remover.remove(name);
}

bool removeFolder(const std::string& path, std::string& problem)
{
    const SplitPath split = splitPath(path);
    return removeIn(split.parent, split.name, problem);
}

ScratchFolder::ScratchFolder(const std::string& parent, mode_t mode)
{
    std::string base = parent;
    if (base.empty()) {
        const char* temporary = std::getenv("TMPDIR");
        base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    }
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(base, error).string();
    if (error) {
        throw std::runtime_error("cannot make a scratch folder in " + printable(base) + ": " +
                                 error.message());
    }
    base = absolute;
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    std::string pattern = (base == "/" ? "" : base) + "/suitecheck-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in " + printable(base) + ": " +
                                 std::strerror(errno));
    }
    if (chmod(pattern.c_str(), mode) != 0) {
        const int failure = errno;
        rmdir(pattern.c_str());
        throw std::runtime_error("cannot set the rights of " + printable(pattern) + ": " +
                                 std::strerror(failure));
    }
    parentPath = base;
    where = pattern;
    name = where.substr(where.rfind('/') + 1);
}

ScratchFolder::~ScratchFolder()
{
    try {
        std::string problem;
        if (!remove(problem)) {
            std::cerr << "run --check: could not remove " << printable(where) << ": " << problem
                      << std::endl;
        }
    } catch (...) {
        // Nothing may leave a destructor; a failed removal has been said if it could be.
    }
}

bool ScratchFolder::remove(std::string& problem)
{
    if (removed) {
        problem.clear();
        return true;
    }
    removed = removeIn(parentPath, name, problem);
    return removed;
}
