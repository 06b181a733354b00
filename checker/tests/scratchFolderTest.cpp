// The removal of a scratch folder: everything in it goes, whatever a program left there (links
// out of it, folders without rights, a tree deeper than the descriptors allow), nothing outside
// it changes, and what cannot go is said in one line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/scratchFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string lastError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : "(cannot be read)";
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const std::string& path)
{
    struct stat about {};
    return lstat(path.c_str(), &about) == 0 ? about.st_mode & 07777 : 0;
}

bool exists(int dirFd, const std::string& name)
{
    struct stat about {};
    return fstatat(dirFd, name.c_str(), &about, AT_SYMLINK_NOFOLLOW) == 0;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Runs `body` in a child process, so that it may change its user, its limits or its mounts,
// and returns what it found wrong: nothing when all held. A walk that never ends (following a
// link back up the tree, say) is ended by an alarm, and shows as the child's end by SIGALRM.
std::string inChild(const std::function<std::string()>& body)
{
    int ends[2];
    if (pipe(ends) != 0) {
        return lastError("pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        alarm(60);
        std::string found;
        try {
            found = body();
        } catch (const std::exception& error) {
            found = error.what();
        }
        for (std::size_t done = 0; done < found.size();) {
            const ssize_t wrote = write(ends[1], found.data() + done, found.size() - done);
            if (wrote <= 0) {
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string found;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        found.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        found += std::string("the child process was ended by ") + strsignal(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        found += "the child process ended with status " + std::to_string(status);
    }
    return found;
}

// In a child process: goes on as the unprivileged user `nobody`, for good.
std::string becomeNobody()
{
    if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
        setresuid(nobody, nobody, nobody) != 0) {
        return lastError("cannot become nobody");
    }
    return "";
}

// Removes `name` from `folder`, which must take it all; returns what went wrong.
std::string removeAll(const std::string& folder, const std::string& name)
{
    const int folderFd = open(folder.c_str(), folderFlags);
    if (folderFd < 0) {
        return lastError(folder);
    }
    std::string problem;
    std::string found;
    if (!removeTree(folderFd, name, problem)) {
        found = "not removed: " + problem;
    } else if (!problem.empty()) {
        found = "removed, yet with a problem: " + problem;
    } else if (exists(folderFd, name)) {
        found = name + " is still there";
    }
    close(folderFd);
    return found;
}

// A place of its own for each test, and a folder in it owned by the user that removes.
class Place : public ::testing::Test {
  protected:
    std::string place;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scratchFolderTest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        place = pattern;
        ASSERT_EQ(chmod(place.c_str(), 0755), 0); // nobody may pass through it
    }

    void TearDown() override
    {
        EXPECT_EQ(inChild([&]() -> std::string {
                      std::string problem;
                      return removeFolder(place, problem) ? "" : problem;
                  }),
                  "")
            << "the test's place was not removed";
    }

    std::string workFolder(bool forNobody)
    {
        const std::string folder = place + "/work";
        fs::create_directory(folder);
        if (forNobody) {
            EXPECT_EQ(chown(folder.c_str(), nobody, nobody), 0) << std::strerror(errno);
        }
        return folder;
    }
};

// The removal of a tree, and the scratch folder as its users see it.
using RemoveTree = Place;
using AScratchFolder = Place;

class AsEachUser : public Place, public ::testing::WithParamInterface<bool> {
  protected:
    bool asNobody = false;

    void SetUp() override
    {
        asNobody = GetParam();
        if (asNobody && geteuid() != 0) {
            GTEST_SKIP() << "only root can run this as the unprivileged user nobody";
        }
        Place::SetUp();
    }
};

std::string userName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "AsNobody" : "AsRoot";
}

TEST_F(RemoveTree, RemovesSymbolicLinksNotWhatTheyPointTo)
{
    // Outside the tree: a file, and a folder its owner may only read, each with something in
    // it that must survive, rights included.
    const std::string outside = place + "/outside";
    fs::create_directories(outside + "/folder");
    writeText(outside + "/file", "kept");
    writeText(outside + "/folder/inner", "kept too");
    ASSERT_EQ(chmod((outside + "/folder").c_str(), 0500), 0);

    const std::string tree = place + "/tree";
    fs::create_directories(tree + "/sub/deeper");
    writeText(tree + "/file", "x");
    writeText(tree + "/readOnly", "x");
    ASSERT_EQ(chmod((tree + "/readOnly").c_str(), 0400), 0);
    writeText(tree + "/sub/deeper/file", "x");
    ASSERT_EQ(mkfifo((tree + "/sub/fifo").c_str(), 0600), 0);
    // Links to folders name their targets in full: a walk that followed them would still stay
    // within the test's place, the link back to the tree's top moved about included.
    fs::create_symlink("../../outside/file", tree + "/sub/toFile");
    fs::create_directory_symlink(outside + "/folder", tree + "/toFolder");
    fs::create_directory_symlink(outside, tree + "/sub/deeper/toOutside");
    fs::create_directory_symlink(tree, tree + "/sub/deeper/toTree");
    fs::create_symlink("nowhere", tree + "/dangling");

    EXPECT_EQ(inChild([&]() { return removeAll(place, "tree"); }), "");
    EXPECT_EQ(readText(outside + "/file"), "kept");
    EXPECT_EQ(readText(outside + "/folder/inner"), "kept too");
    EXPECT_EQ(modeOf(outside + "/folder"), 0500u);
    EXPECT_EQ(namesIn(place), (std::set<std::string>{"outside"}));
}

TEST_P(AsEachUser, RemovesFoldersWhoseOwnerTookAwayItsRights)
{
    // The tree is made by the user that removes it, with a read-only file in every folder,
    // then locked from the deepest folder up. Root passes every right by privilege: only the
    // run as nobody shows that the rights are given back before a folder is read.
    const std::string folder = workFolder(asNobody);
    const std::string found = inChild([&]() -> std::string {
        if (asNobody) {
            if (std::string failed = becomeNobody(); !failed.empty()) {
                return failed;
            }
        }
        const std::pair<const char*, mode_t> folders[] = {
            {"tree", 0000},       {"tree/a", 0500},       {"tree/a/b", 0700},
            {"tree/a/b/c", 0000}, {"tree/a/b/c/d", 0500}, {"tree/a/b/c/d/e", 0000},
            {"tree/f", 0000},     {"tree/g", 0300},       {"tree/g/h", 0500},
            {"tree/g/h/i", 0100}, {"tree/g/h/i/j", 0000}};
        for (const auto& [name, mode] : folders) {
            const std::string path = folder + "/" + name;
            if (mkdir(path.c_str(), 0700) != 0) {
                return lastError(path);
            }
            writeText(path + "/readOnly", "x");
            chmod((path + "/readOnly").c_str(), 0400);
        }
        for (auto locked = std::rbegin(folders); locked != std::rend(folders); ++locked) {
            chmod((folder + "/" + locked->first).c_str(), locked->second);
        }
        return removeAll(folder, "tree");
    });
    EXPECT_EQ(found, "");
}

TEST_P(AsEachUser, RemovesATreeDeeperThanTheDescriptorLimit)
{
    // 5000 nested folders, made by descriptor (their paths are far longer than PATH_MAX),
    // some of them without rights, removed with no more than 48 descriptors allowed.
    constexpr int depth = 5000;
    const std::string folder = workFolder(asNobody);
    const std::string found = inChild([&]() -> std::string {
        if (asNobody) {
            if (std::string failed = becomeNobody(); !failed.empty()) {
                return failed;
            }
        }
        const int folderFd = open(folder.c_str(), folderFlags);
        if (mkdirat(folderFd, "deep", 0700) != 0) {
            return lastError("mkdirat deep");
        }
        int current = openat(folderFd, "deep", folderFlags);
        close(folderFd);
        for (int level = 1; level <= depth && current >= 0; ++level) {
            if (level % 100 == 0) {
                close(openat(current, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0400));
            }
            if (mkdirat(current, "d", 0700) != 0) {
                return lastError("mkdirat at level " + std::to_string(level));
            }
            const int next = openat(current, "d", folderFlags);
            if (level % 7 == 0) {
                fchmod(current, 0500);
            } else if (level % 11 == 0) {
                fchmod(current, 0000);
            }
            close(current);
            current = next;
        }
        if (current < 0) {
            return lastError("openat");
        }
        close(current);
        const rlimit fewDescriptors{48, 48};
        if (setrlimit(RLIMIT_NOFILE, &fewDescriptors) != 0) {
            return lastError("setrlimit");
        }
        const int openBefore = openDescriptors();
        std::string wrong = removeAll(folder, "deep");
        if (openDescriptors() != openBefore) {
            wrong += " descriptors left open";
        }
        return wrong;
    });
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(RemoveTree, AsEachUser, ::testing::Bool(), userName);

// Something in the tree that cannot be removed, and what the removal must say of it.
enum class Obstacle { RootOwnedFolder, MountedFileSystem, BoundFolder };

struct Unremovable {
    const char* name;
    Obstacle obstacle;
    const char* entry;   // in tree/sub
    const char* problem; // the one line that the removal gives
};

void PrintTo(const Unremovable& unremovable, std::ostream* os)
{
    *os << unremovable.name;
}

const Unremovable unremovables[] = {
    // As nobody, a folder of root's, with a newline in its name, that holds a file.
    {"RootOwnedFolder", Obstacle::RootOwnedFolder, "root\nowned",
     "tree/sub/root\\x0aowned/file: Permission denied"},
    {"MountedFileSystem", Obstacle::MountedFileSystem, "mounted",
     "tree/sub/mounted: Device or resource busy (another file system mounted there: not entered)"},
    // A folder from outside the tree mounted in it, on the same file system.
    {"BoundFolder", Obstacle::BoundFolder, "bound",
     "tree/sub/bound: Device or resource busy (a folder mounted there: not entered)"},
};

std::string unremovableName(const ::testing::TestParamInfo<Unremovable>& info)
{
    return info.param.name;
}

class Unremovables : public Place, public ::testing::WithParamInterface<Unremovable> {};

// Puts the obstacle in place, in the child process that then removes the tree.
std::string placeObstacle(Obstacle obstacle, const std::string& at, const std::string& outside)
{
    if (obstacle == Obstacle::RootOwnedFolder) {
        if (mkdir(at.c_str(), 0755) != 0) {
            return lastError(at);
        }
        writeText(at + "/file", "root's");
        return "";
    }
    // Mounts are made in a mount namespace of the child's own, so that none is seen outside
    // it, nor left behind if the test fails.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return "skip: " + lastError("no mount namespace of its own");
    }
    if (mkdir(at.c_str(), 0755) != 0) {
        return lastError(at);
    }
    if (obstacle == Obstacle::MountedFileSystem) {
        if (mount("scratchFolderTest", at.c_str(), "tmpfs", 0, nullptr) != 0) {
            return "skip: " + lastError("cannot mount a tmpfs");
        }
        writeText(at + "/file", "on the mounted file system");
        return "";
    }
    if (mount(outside.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return "skip: " + lastError("cannot bind-mount a folder");
    }
    return "";
}

TEST_P(Unremovables, AreNamedInOneLineAndTheRestIsRemoved)
{
    const Unremovable& unremovable = GetParam();
    const bool asNobody = unremovable.obstacle == Obstacle::RootOwnedFolder;
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can put this in a tree";
    }
    const std::string folder = workFolder(asNobody);
    const std::string outside = place + "/outside";
    fs::create_directory(outside);
    writeText(outside + "/inner", "kept");
    const std::string found = inChild([&]() -> std::string {
        // All of it removable but the obstacle, made by the user that removes it.
        const std::string tree = folder + "/tree";
        const std::string made[] = {tree, tree + "/sub", tree + "/sub/folder", tree + "/locked"};
        for (const std::string& path : made) {
            mkdir(path.c_str(), 0700);
            writeText(path + "/file", "x");
        }
        symlink((outside + "/inner").c_str(), (tree + "/sub/link").c_str());
        if (asNobody) {
            for (const std::string& path : made) {
                lchown(path.c_str(), nobody, nobody);
                lchown((path + "/file").c_str(), nobody, nobody);
            }
            lchown((tree + "/sub/link").c_str(), nobody, nobody);
        }
        chmod((tree + "/locked").c_str(), 0500);
        const std::string at = tree + "/sub/" + unremovable.entry;
        if (std::string failed = placeObstacle(unremovable.obstacle, at, outside);
            !failed.empty()) {
            return failed;
        }
        if (asNobody) {
            if (std::string failed = becomeNobody(); !failed.empty()) {
                return failed;
            }
        }
        const int folderFd = open(folder.c_str(), folderFlags);
        std::string problem;
        std::string wrong;
        if (removeTree(folderFd, "tree", problem)) {
            wrong += "removed in full; ";
        }
        close(folderFd);
        if (problem != unremovable.problem) {
            wrong += "the problem said is \"" + problem + "\"; ";
        }
        if (namesIn(tree) != std::set<std::string>{"sub"} ||
            namesIn(tree + "/sub") != std::set<std::string>{unremovable.entry}) {
            wrong += "more than the obstacle is left; ";
        }
        const std::string kept =
            unremovable.obstacle == Obstacle::BoundFolder ? at + "/inner" : at + "/file";
        if (!fs::exists(kept)) {
            wrong += "what the obstacle holds was removed; ";
        }
        return wrong;
    });
    if (found.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << found;
    }
    EXPECT_EQ(found, "");
    EXPECT_EQ(readText(outside + "/inner"), "kept");
}

INSTANTIATE_TEST_SUITE_P(RemoveTree, Unremovables, ::testing::ValuesIn(unremovables),
                         unremovableName);

// Sets an environment variable for the scope, then puts back what was there.
class ScopedVariable {
  public:
    ScopedVariable(const char* variable, const std::string& value) : name(variable)
    {
        if (const char* old = std::getenv(name); old != nullptr) {
            previous = old;
            hadValue = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (hadValue) {
            setenv(name, previous.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

// What `action` writes on standard error (a pipe's worth at most).
std::string errorsOf(const std::function<void()>& action)
{
    int ends[2];
    if (pipe(ends) != 0) {
        return lastError("pipe");
    }
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    action();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    return said;
}

TEST_F(AScratchFolder, LeavesNothingInTmpdir)
{
    const std::string temporary = place + "/tmp";
    fs::create_directory(temporary);
    fs::create_directory(place + "/outside");
    writeText(place + "/outside/file", "kept");
    const std::string said = errorsOf([&]() {
        const ScopedVariable tmpdir("TMPDIR", temporary);
        ScratchFolder scratch;
        ScratchFolder shared("", 0755);
        EXPECT_EQ(scratch.path().rfind(temporary + "/suitecheck-", 0), 0u) << scratch.path();
        EXPECT_EQ(scratch.path().size(), temporary.size() + std::strlen("/suitecheck-XXXXXX"));
        EXPECT_EQ(modeOf(scratch.path()), 0700u);
        EXPECT_EQ(modeOf(shared.path()), 0755u);
        // What a program may leave: a folder without rights, a read-only file, links out.
        fs::create_directories(scratch.path() + "/a/b");
        writeText(scratch.path() + "/a/b/file", "x");
        chmod((scratch.path() + "/a/b/file").c_str(), 0400);
        chmod((scratch.path() + "/a/b").c_str(), 0000);
        chmod((scratch.path() + "/a").c_str(), 0500);
        fs::create_directory_symlink(place + "/outside", scratch.path() + "/outside");
        chmod(scratch.path().c_str(), 0000);

        ScratchFolder removedEarly;
        std::string problem;
        EXPECT_TRUE(removedEarly.remove(problem)) << problem;
        EXPECT_FALSE(fs::exists(removedEarly.path()));
        EXPECT_TRUE(removedEarly.remove(problem)) << "a second removal";
        EXPECT_EQ(problem, "");

        // A relative TMPDIR is taken from the working folder at the time.
        const int workingFd = open(".", folderFlags);
        ASSERT_EQ(chdir(place.c_str()), 0);
        const ScopedVariable relative("TMPDIR", "tmp");
        ScratchFolder fromRelative;
        EXPECT_EQ(fchdir(workingFd), 0);
        close(workingFd);
        EXPECT_EQ(fromRelative.path().rfind(temporary + "/suitecheck-", 0), 0u)
            << fromRelative.path();
    });
    EXPECT_TRUE(fs::is_empty(temporary)) << "a scratch folder was left behind";
    EXPECT_EQ(readText(place + "/outside/file"), "kept");
    EXPECT_EQ(said, "") << "something said on standard error";
    try {
        ScratchFolder nowhere(place + "/missing");
        ADD_FAILURE() << "a scratch folder made in a folder that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot make a scratch folder in " + place +
                                                 "/missing: " + std::strerror(ENOENT));
    }
}

TEST_F(AScratchFolder, SaysWhatItCouldNotRemove)
{
    // As nobody, in a TMPDIR that nobody then takes the right to write in: the scratch folder
    // is emptied but cannot go, which is said in one line; the TMPDIR is left as it was.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can run this as the unprivileged user nobody";
    }
    const std::string temporary = workFolder(true);
    const std::string found = inChild([&]() -> std::string {
        if (std::string failed = becomeNobody(); !failed.empty()) {
            return failed;
        }
        setenv("TMPDIR", temporary.c_str(), 1);
        std::string path;
        const std::string said = errorsOf([&]() {
            ScratchFolder scratch;
            path = scratch.path();
            writeText(path + "/file", "x");
            chmod(temporary.c_str(), 0500);
        });
        std::string wrong;
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::string expected = "run --check: could not remove " + path + ": " + name + ": " +
                                     std::strerror(EACCES) + "\n";
        if (said != expected) {
            wrong += "said \"" + said + "\"; ";
        }
        if (!fs::is_empty(path)) {
            wrong += "what it held was not removed; ";
        }
        if (modeOf(temporary) != 0500) {
            wrong += "the rights of the TMPDIR were changed; ";
        }
        return wrong;
    });
    EXPECT_EQ(found, "");
}

} // namespace
