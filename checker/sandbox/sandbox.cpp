#include "sandbox/sandbox.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sandbox/landlock.h"
#include "sandbox/seccompFilter.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A message of one byte that carries one descriptor (SCM_RIGHTS), as the sandbox hands the
// scratch folder's file system to the runner. It points into itself: it is neither copied nor
// moved.
struct DescriptorMessage {
    char control[CMSG_SPACE(sizeof(int))] = {};
    char byte = 0;
    iovec data{&byte, 1};
    msghdr message{};

    DescriptorMessage()
    {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

// The system's folders that every run may read (those this system lacks are left out).
const char* const systemFolders[] = {"/usr",   "/bin",   "/sbin",   "/lib",
                                     "/lib32", "/lib64", "/libx32", "/etc"};
const char* const devices[] = {"/dev/null", "/dev/zero", "/dev/random", "/dev/urandom"};
// The symbolic links of /dev that programs and shells rely on.
const char* const deviceLinks[][2] = {{"fd", "/proc/self/fd"},
                                      {"stdin", "/proc/self/fd/0"},
                                      {"stdout", "/proc/self/fd/1"},
                                      {"stderr", "/proc/self/fd/2"}};

constexpr uid_t firstSandboxUser = 2000000000;

// The descriptors of a child of the sandbox: 0 to 2 are the program's, 3 reports a failure to
// this process (closed by exec), and with namespaces 4 carries the program's end and 5 hands
// the runner a descriptor of the program's scratch folder.
constexpr int failureFd = 3;
constexpr int statusFd = 4;
constexpr int handoverFd = 5;
constexpr int firstFreeFd = 6;

// The steps of the children that can fail, as they are reported.
enum class Step : int {
    Exec = 1,
    WorkingFolder,
    Limits,
    User,
    Namespaces,
    UserMap,
    Fork,
    Mount,
    Pivot,
    Capabilities,
    Landlock,
    Seccomp,
};

const char* stepName(Step step)
{
    switch (step) {
    case Step::Exec:
        return "starting the program";
    case Step::WorkingFolder:
        return "entering the scratch folder";
    case Step::Limits:
        return "setting the limits";
    case Step::User:
        return "switching to the program's user";
    case Step::Namespaces:
        return "making the namespaces";
    case Step::UserMap:
        return "mapping the user into its namespace";
    case Step::Fork:
        return "starting a process of the sandbox";
    case Step::Mount:
        return "making the program's view of the file system";
    case Step::Pivot:
        return "entering the program's view of the file system";
    case Step::Capabilities:
        return "dropping the capabilities";
    case Step::Landlock:
        return "applying the Landlock rules";
    case Step::Seccomp:
        return "installing the seccomp filter";
    }
    return "an unknown step";
}

struct Failure {
    int step;
    int error;
};

// Tells the parent, through the pipe that exec closes, which step failed and why, and ends.
[[noreturn]] void fail(Step step, int error)
{
    const Failure failure{static_cast<int>(step), error};
    if (write(failureFd, &failure, sizeof failure) < 0) {
        _exit(127);
    }
    _exit(127);
}

void closeFrom(int first)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, first, ~0U, 0) == 0) {
        return;
    }
#endif
    for (int fd = first; fd < 65536; ++fd) {
        close(fd);
    }
}

bool writeText(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// Makes the namespaces of a run in this process (the PID namespace for its children). Root makes
// them as itself; any other user makes a user namespace first, in which it may make the others,
// and maps itself into it as itself (`userMap`, `groupMap`: "ID ID 1").
void enterNamespaces(bool asRoot, const std::string& userMap, const std::string& groupMap)
{
    if (asRoot) {
        if (unshare(CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS) != 0) {
            fail(Step::Namespaces, errno);
        }
        return;
    }
    // The maps are written by this process, which needs its /proc files to be its own.
    prctl(PR_SET_DUMPABLE, 1);
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC |
                CLONE_NEWUTS) != 0) {
        fail(Step::Namespaces, errno);
    }
    if (!writeText("/proc/self/setgroups", "deny") || !writeText("/proc/self/uid_map", userMap) ||
        !writeText("/proc/self/gid_map", groupMap)) {
        fail(Step::UserMap, errno);
    }
}

// One thing shown in the view of a program in namespaces.
struct Bind {
    enum Kind { Folder, File, Link, Scratch };
    Kind kind = Folder;
    std::string source; // what it shows, on this side (for a link: the link's text; for the
                        // scratch, a file system in memory, its options)
    std::string target; // where, in the view ("/usr")
    std::string onHost; // where, as the view's mount point is reached from here
    bool writable = false;
    bool makeTarget = true; // false: it lies in a folder already shown, where it exists
};

bool lies(const std::string& path, const std::string& folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || path[folder.size()] == '/'));
}

// Everything a start needs, made before fork: the children use only what is here.
class PreparedStart {
  public:
    explicit PreparedStart(const StartRequest& request)
        : plan(request.plan), namespaces(request.plan.isolation >= Isolation::Namespaces),
          sandboxed(request.plan.isolation != Isolation::None), asRoot(geteuid() == 0),
          landlock(request.plan.isolation == Isolation::Strict ||
                           request.plan.isolation == Isolation::Landlock
                       ? kernelSupport().landlockAbi
                       : 0),
          seccomp(request.plan.compiler ? SeccompFilter::For::Compiler
                                        : SeccompFilter::For::Program)
    {
        words = request.command;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        user = asRoot && sandboxed ? sandboxUserFor(getpid()) : getuid();
        group = asRoot && sandboxed ? static_cast<gid_t>(user) : getgid();
        limits = request.limits;
        if (request.processLimit > 0 && !(asRoot && !sandboxed)) {
            limits.push_back(processLimitFor(request.processLimit));
        }
        workingFolder = request.scratch;
        viewRoot = request.viewRoot;
        makeEnvironment(request);
        if (namespaces) {
            makeView(request);
            const std::string ids = std::to_string(user) + " " + std::to_string(user) + " 1\n";
            userMap = ids;
            groupMap = std::to_string(group) + " " + std::to_string(group) + " 1\n";
            findCommandLine();
        }
        makeLandlockRules(request);
    }

    // The direct child. Returns only in the parent's process, never.
    [[noreturn]] void runChild(const StartRequest& request, int failurePipe, int statusPipe,
                               int handover)
    {
        // The program's descriptors at 0 to 2, the pipes of the sandbox at 3 and 4, nothing
        // else of this process's.
        const int from[] = {request.input, request.output, request.errors};
        const int moved[] = {fcntl(from[0], F_DUPFD_CLOEXEC, 10),
                             fcntl(from[1], F_DUPFD_CLOEXEC, 10),
                             fcntl(from[2], F_DUPFD_CLOEXEC, 10)};
        const int failureCopy = fcntl(failurePipe, F_DUPFD_CLOEXEC, 10);
        const int statusCopy = statusPipe >= 0 ? fcntl(statusPipe, F_DUPFD_CLOEXEC, 10) : -1;
        const int handoverCopy = handover >= 0 ? fcntl(handover, F_DUPFD_CLOEXEC, 10) : -1;
        for (int fd = 0; fd < 3; ++fd) {
            dup2(moved[fd], fd);
        }
        dup3(failureCopy, failureFd, O_CLOEXEC);
        if (statusCopy >= 0) {
            dup3(statusCopy, statusFd, O_CLOEXEC);
        }
        if (handoverCopy >= 0) {
            dup3(handoverCopy, handoverFd, O_CLOEXEC);
        }
        closeFrom(firstFreeFd);
        if (namespaces) {
            superviseNamespaces();
        }
        becomeProgram();
    }

    Isolation isolation() const { return plan.isolation; }

  private:
    SandboxPlan plan;
    bool namespaces;
    bool sandboxed;
    bool asRoot;
    LandlockRules landlock;
    SeccompFilter seccomp;
    std::vector<std::string> words;
    std::vector<char*> arguments;
    std::vector<std::string> environmentTexts;
    std::vector<char*> environment;
    uid_t user = 0;
    gid_t group = 0;
    std::vector<ResourceLimit> limits;
    std::string workingFolder;
    std::string viewRoot;
    std::vector<Bind> binds;
    std::vector<std::string> foldersToMake; // in the view, parents first, as reached from here
    std::string procOnHost;
    std::string scratchOnHost;
    std::string userMap;
    std::string groupMap;
    // Where this process's command line and environment lie in its memory, which the first
    // process of the namespaces inherits and which its /proc/1/cmdline would show the program.
    std::uintptr_t argumentsStart = 0;
    std::uintptr_t argumentsEnd = 0;
    std::uintptr_t environmentStart = 0;
    std::uintptr_t environmentEnd = 0;

    void findCommandLine()
    {
        std::ifstream file("/proc/self/stat");
        std::string text;
        std::getline(file, text);
        const std::size_t nameEnd = text.rfind(')');
        if (nameEnd == std::string::npos) {
            return;
        }
        // Fields 48 to 51: arg_start, arg_end, env_start, env_end; the name is field 2.
        std::istringstream fields(text.substr(nameEnd + 2));
        std::string field;
        std::vector<std::uintptr_t> values;
        for (int number = 3; number <= 51 && fields >> field; ++number) {
            if (number >= 48) {
                values.push_back(static_cast<std::uintptr_t>(std::stoull(field)));
            }
        }
        if (values.size() == 4 && values[0] <= values[1] && values[2] <= values[3]) {
            argumentsStart = values[0];
            argumentsEnd = values[1];
            environmentStart = values[2];
            environmentEnd = values[3];
        }
    }

    // Blanks them, so that the program sees nothing of the check's command line (the
    // submissions of others) through its processes.
    void eraseCommandLine() const
    {
        if (argumentsEnd > argumentsStart) {
            std::memset(reinterpret_cast<void*>(argumentsStart), 0, argumentsEnd - argumentsStart);
        }
        if (environmentEnd > environmentStart) {
            std::memset(reinterpret_cast<void*>(environmentStart), 0,
                        environmentEnd - environmentStart);
        }
    }

    // The kernel's limit on processes counts every process of the program's user in its user
    // namespace (threads included): with a user namespace of its own, the run's, and its two
    // supervisors; with a user of its own (root), the run's; otherwise the user's, all of them,
    // so that it is set with room for the user's other processes to start meanwhile (the
    // runner's count of the run's own processes is the limit). One more than the limit is let
    // through, so that the watch sees a run past its limit.
    ResourceLimit processLimitFor(int processes) const
    {
        rlim_t allowed = static_cast<rlim_t>(processes) + 1;
        if (namespaces && !asRoot) {
            allowed += 2;
        } else if (!asRoot) {
            allowed += static_cast<rlim_t>(tasksOfUser(getuid())) + static_cast<rlim_t>(processes);
        }
        return {RLIMIT_NPROC, {allowed, allowed}};
    }

    // The processes and threads that `user` runs now.
    static long tasksOfUser(uid_t user)
    {
        long tasks = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream status(entry.path() / "status");
            std::string line;
            bool mine = false;
            while (std::getline(status, line)) {
                if (line.rfind("Uid:", 0) == 0) {
                    mine = std::strtoul(line.c_str() + 4, nullptr, 10) == user;
                } else if (mine && line.rfind("Threads:", 0) == 0) {
                    tasks += std::strtol(line.c_str() + 8, nullptr, 10);
                }
            }
        }
        return tasks;
    }

    void makeEnvironment(const StartRequest& request)
    {
        if (!sandboxed) {
            return;
        }
        std::string path;
        for (const std::string& folder : plan.pathFolders) {
            path += folder + ":";
        }
        environmentTexts = {"PATH=" + path + "/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8",
                            "HOME=" + request.scratch, "TMPDIR=" + request.scratch};
        for (std::string& text : environmentTexts) {
            environment.push_back(text.data());
        }
        environment.push_back(nullptr);
    }

    void addBind(Bind::Kind kind, const std::string& source, const std::string& target,
                 bool writable)
    {
        Bind bind;
        bind.kind = kind;
        bind.source = source;
        bind.target = target;
        bind.onHost = viewRoot + target;
        bind.writable = writable;
        for (const Bind& earlier : binds) {
            if (lies(target, earlier.target)) {
                if (earlier.kind == Bind::Link || !writable || earlier.writable) {
                    return; // already shown as it should be (through a link: where it leads)
                }
                bind.makeTarget = false;
            }
        }

        if (bind.makeTarget) {
            // Its folders, parents first, once each.
            fs::path folder = fs::path(target).parent_path();
            std::vector<std::string> chain;
            for (; folder != folder.root_path(); folder = folder.parent_path()) {
                chain.push_back(viewRoot + folder.string());
            }
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (std::find(foldersToMake.begin(), foldersToMake.end(), *it) ==
                    foldersToMake.end()) {
                    foldersToMake.push_back(*it);
                }
            }
        }
        binds.push_back(bind);
    }

    // Shows `path` at the same path in the view: a folder, a file, or a symbolic link as it is
    // on this system (/bin on a system whose /bin is a link to /usr/bin).
    void show(const std::string& path, bool writable)
    {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (error || !fs::exists(status)) {
            return;
        }
        if (fs::is_symlink(status) && path.rfind('/') == 0) { // a link at the top: kept a link
            addBind(Bind::Link, fs::read_symlink(path, error).string(), path, false);
            return;
        }
        addBind(fs::is_directory(path, error) ? Bind::Folder : Bind::File, path, path, writable);
    }

    // The view: the system's folders, then the run's own paths, shorter first so that a
    // folder is shown before what lies in it, the scratch, the devices, and /proc.
    void makeView(const StartRequest& request)
    {
        for (const char* folder : systemFolders) {
            show(folder, false);
        }
        const auto shorterFirst = [](const std::string& a, const std::string& b) {
            return a.size() < b.size();
        };
        std::vector<std::string> readable = plan.readable;
        std::vector<std::string> writable = plan.writable;
        std::stable_sort(readable.begin(), readable.end(), shorterFirst);
        std::stable_sort(writable.begin(), writable.end(), shorterFirst);
        for (const std::string& path : readable) {
            show(path, false);
        }
        for (const std::string& path : writable) {
            show(path, true);
        }
        // The scratch folder is a file system in memory of its own, its size and number of
        // files its limits, which the kernel keeps: files the program unlinked but holds open
        // count too. It goes with the namespaces, or when the runner lets go of it.
        std::string options =
            "mode=0700,uid=" + std::to_string(user) + ",gid=" + std::to_string(group);
        if (request.scratchBytes > 0) {
            options += ",size=" + std::to_string(request.scratchBytes) +
                       ",nr_inodes=" + std::to_string(request.scratchEntries + 1);
        }
        addBind(Bind::Scratch, options, request.scratch, true);
        scratchOnHost = viewRoot + request.scratch;
        for (const char* device : devices) {
            addBind(Bind::File, device, device, true);
        }
        for (const auto& link : deviceLinks) {
            addBind(Bind::Link, link[1], std::string("/dev/") + link[0], false);
        }
        // POSIX shared memory and semaphores are files in /dev/shm: the scratch's.
        addBind(Bind::Folder, scratchOnHost, "/dev/shm", true);
        procOnHost = viewRoot + "/proc";
        foldersToMake.push_back(procOnHost);
    }

    void makeLandlockRules(const StartRequest& request)
    {
        if (landlock.abi() == 0) {
            return;
        }
        for (const char* folder : systemFolders) {
            landlock.allow(folder, Access::ReadOnly);
        }
        for (const std::string& path : plan.readable) {
            landlock.allow(path, Access::ReadOnly);
        }
        for (const std::string& path : plan.writable) {
            landlock.allow(path, Access::ReadWrite);
        }
        for (const char* device : devices) {
            landlock.allow(device, Access::Device);
        }
        landlock.allow(request.scratch, Access::ReadWrite);
        // With namespaces, /proc shows the run's own processes only; without, the program may
        // read its own entry, not its children's nor anybody else's.
        landlock.allow(namespaces ? "/proc" : "/proc/self", Access::ReadOnly);
    }

    // --- The supervisor of the namespaces (the direct child), then their first process. ---

    [[noreturn]] void superviseNamespaces()
    {
        // Root gives the program its own user at the end.
        enterNamespaces(asRoot, userMap, groupMap);
        prctl(PR_SET_DUMPABLE, 0);
        const pid_t init = fork();
        if (init < 0) {
            fail(Step::Fork, errno);
        }
        if (init == 0) {
            becomeInit();
        }
        // This process only waits for the namespaces' first process; when the runner ends,
        // so does it, and with it every process of the namespaces.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        closeFrom(0);
        int status = 0;
        while (waitpid(init, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(0);
    }

    [[noreturn]] void becomeInit()
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        eraseCommandLine();
        makeTheView();
        sethostname("sandbox", 7);
        const pid_t program = fork();
        if (program < 0) {
            fail(Step::Fork, errno);
        }
        if (program == 0) {
            becomeProgram();
        }
        // The program has the pipes; this process keeps only the one that tells its end.
        for (int fd = 0; fd <= failureFd; ++fd) {
            close(fd);
        }
        close(handoverFd);
        superviseProgram(program);
    }

    // Reaps every process of the namespaces; when the program ends, tells its status and
    // ends, and the kernel ends every other process of the namespaces with it.
    [[noreturn]] static void superviseProgram(pid_t program)
    {
        while (true) {
            int status = 0;
            rusage usage{};
            const pid_t ended = wait4(-1, &status, 0, &usage);
            if (ended < 0 && errno != EINTR) {
                _exit(1);
            }
            if (ended == program) {
                ProgramEnd end;
                end.waitStatus = status;
                end.cpuMicroseconds =
                    (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) *
                        1000000LL +
                    usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
                if (write(statusFd, &end, sizeof end) < 0) {
                    _exit(1);
                }
                _exit(0);
            }
        }
    }

    // The flags of a read-only remount: the source's own flags (nosuid, nodev, noexec and the
    // access times, which a mount in a user namespace must keep) and read-only.
    static unsigned long readOnlyFlags(const char* path)
    {
        struct statvfs status {};
        unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
        if (statvfs(path, &status) == 0) {
            const unsigned long kept[][2] = {
                {ST_NOSUID, MS_NOSUID},         {ST_NODEV, MS_NODEV},
                {ST_NOEXEC, MS_NOEXEC},         {ST_NOATIME, MS_NOATIME},
                {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
            for (const auto& pair : kept) {
                flags |= (status.f_flag & pair[0]) != 0 ? pair[1] : 0;
            }
        }
        return flags;
    }

    // Makes the mount at `target`, and every mount below it, unable to run set-user-ID programs
    // or open devices, and with `readOnly`, read-only. Where the kernel has no mount_setattr
    // (before Linux 5.12), the mount at `target` alone is remounted.
    static bool restrictMount(const char* target, bool readOnly)
    {
#ifdef SYS_mount_setattr
        struct {
            std::uint64_t attributesSet;
            std::uint64_t attributesCleared;
            std::uint64_t propagation;
            std::uint64_t userNamespaceFd;
        } attributes{};
        constexpr std::uint64_t readOnlyAttribute = 0x1;
        constexpr std::uint64_t noSetUserIdAttribute = 0x2;
        constexpr std::uint64_t noDevicesAttribute = 0x4;
        constexpr unsigned int recursive = 0x8000; // AT_RECURSIVE
        attributes.attributesSet =
            noSetUserIdAttribute | noDevicesAttribute | (readOnly ? readOnlyAttribute : 0);
        if (syscall(SYS_mount_setattr, AT_FDCWD, target, recursive, &attributes,
                    sizeof attributes) == 0) {
            return true;
        }
        if (errno != ENOSYS) {
            return false;
        }
#endif
        return !readOnly || mount(nullptr, target, nullptr, readOnlyFlags(target), nullptr) == 0;
    }

    // Hands the runner a descriptor of the scratch folder's file system, through which it
    // measures it while the program runs and after; the file system lives as long as the
    // runner holds it.
    static void handOverScratch(const char* scratch)
    {
        const int fd = open(scratch, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            fail(Step::Mount, errno);
        }
        DescriptorMessage sent;
        cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
        if (sendmsg(handoverFd, &sent.message, 0) != 1) {
            fail(Step::Mount, errno);
        }
        close(fd);
    }

    void makeTheView()
    {
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", viewRoot.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                  "mode=0755,size=1m,nr_inodes=4096") != 0) {
            fail(Step::Mount, errno);
        }
        for (const std::string& folder : foldersToMake) {
            if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
                fail(Step::Mount, errno);
            }
        }
        for (const Bind& bind : binds) {
            if (bind.kind == Bind::Link) {
                if (symlink(bind.source.c_str(), bind.onHost.c_str()) != 0) {
                    fail(Step::Mount, errno);
                }
                continue;
            }
            if (bind.makeTarget) {
                const int made =
                    bind.kind == Bind::File
                        ? open(bind.onHost.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)
                        : mkdir(bind.onHost.c_str(), 0755);
                if (made < 0 && errno != EEXIST) {
                    fail(Step::Mount, errno);
                }
                if (bind.kind == Bind::File && made >= 0) {
                    close(made);
                }
            }
            if (bind.kind == Bind::Scratch) {
                if (mount("tmpfs", bind.onHost.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                          bind.source.c_str()) != 0) {
                    fail(Step::Mount, errno);
                }
                handOverScratch(bind.onHost.c_str());
                continue;
            }
            // The devices stay devices; everything else is read-only unless writable, and runs no
            // set-user-ID program and opens no device.
            const bool device = bind.source.rfind("/dev/", 0) == 0;
            if (mount(bind.source.c_str(), bind.onHost.c_str(), nullptr, MS_BIND | MS_REC,
                      nullptr) != 0 ||
                (!device && !restrictMount(bind.onHost.c_str(), !bind.writable))) {
                fail(Step::Mount, errno);
            }
        }
        if (mount("proc", procOnHost.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) !=
            0) {
            fail(Step::Mount, errno);
        }
        // The view's own folders are read-only: the program writes only its scratch.
        if (mount(nullptr, viewRoot.c_str(), nullptr,
                  MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
            fail(Step::Mount, errno);
        }
        if (chdir(viewRoot.c_str()) != 0 || syscall(SYS_pivot_root, ".", ".") != 0 ||
            umount2(".", MNT_DETACH) != 0 || chdir("/") != 0) {
            fail(Step::Pivot, errno);
        }
    }

    void switchUser() const
    {
        if (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
            setresuid(user, user, user) != 0) {
            fail(Step::User, errno);
        }
    }

    // --- The program itself. ---

    [[noreturn]] void becomeProgram()
    {
        setsid();
        if (chdir(workingFolder.c_str()) != 0) {
            fail(Step::WorkingFolder, errno);
        }
        for (const ResourceLimit& limit : limits) {
            if (setrlimit(limit.resource, &limit.value) != 0) {
                fail(Step::Limits, errno);
            }
        }
        struct sigaction initial {};
        initial.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal) {
            sigaction(signal, &initial, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        closeFrom(statusFd);
        if (!sandboxed) {
            execve(arguments[0], arguments.data(), environ);
            fail(Step::Exec, errno);
        }
        // The Landlock rules are made while every path can still be opened: before the user
        // changes (root), and in the view (namespaces).
        int ruleset = -1;
        if (landlock.abi() > 0) {
            if (const int error = landlock.makeRuleset(ruleset); error != 0) {
                fail(Step::Landlock, error);
            }
        }
        if (asRoot) {
            switchUser();
        }
        prctl(PR_SET_PDEATHSIG, SIGKILL); // after the change of user, which clears it
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            fail(Step::Seccomp, errno);
        }
        if (namespaces) {
            dropCapabilities();
        }
        if (ruleset >= 0) {
            if (const int error = LandlockRules::applyRuleset(ruleset); error != 0) {
                fail(Step::Landlock, error);
            }
        }
        if (const int error = seccomp.install(); error != 0) {
            fail(Step::Seccomp, error);
        }
        execve(arguments[0], arguments.data(), environment.data());
        fail(Step::Exec, errno);
    }

    // The program keeps none of the capabilities that its namespaces' first process had in them.
    static void dropCapabilities()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capset, &header, data) != 0) {
            fail(Step::Capabilities, errno);
        }
    }
};

} // namespace

bool inSystemFolders(const std::string& path)
{
    std::error_code error;
    const std::string canonical = fs::weakly_canonical(path, error).string();
    for (const char* folder : systemFolders) {
        // A folder that is a link (/bin on a merged /usr) is followed, as the view shows it.
        const std::string shown = fs::weakly_canonical(folder, error).string();
        if (lies(path, folder) || (!canonical.empty() && lies(canonical, shown))) {
            return true;
        }
    }
    return false;
}

uid_t sandboxUserFor(pid_t runner)
{
    return firstSandboxUser + static_cast<uid_t>(runner);
}

namespace {

// The descriptor of the scratch folder's file system that the namespaces' first process handed
// over, or -1.
int receiveScratch(int socketFd)
{
    DescriptorMessage received;
    if (recvmsg(socketFd, &received.message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC) != 1) {
        return -1;
    }
    const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
    if (header == nullptr || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
        return -1;
    }
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

void closeBoth(int ends[2])
{
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0) {
            close(ends[i]);
            ends[i] = -1;
        }
    }
}

} // namespace

StartedProgram startProgram(const StartRequest& request)
{
    PreparedStart prepared(request);
    const bool namespaces = request.plan.isolation >= Isolation::Namespaces;
    int failure[2] = {-1, -1};
    int status[2] = {-1, -1};
    int handover[2] = {-1, -1};
    if (pipe2(failure, O_CLOEXEC) != 0 ||
        (namespaces && (pipe2(status, O_CLOEXEC) != 0 ||
                        socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, handover) != 0))) {
        const int error = errno;
        closeBoth(failure);
        closeBoth(status);
        throw SandboxError(std::string("pipe: ") + std::strerror(error));
    }
    StartedProgram started;
    started.pid = fork();
    if (started.pid == 0) {
        close(failure[0]);
        if (namespaces) {
            close(status[0]);
            close(handover[0]);
        }
        prepared.runChild(request, failure[1], status[1], handover[1]);
    }
    close(failure[1]);
    failure[1] = -1;
    if (namespaces) {
        close(status[1]);
        close(handover[1]);
        status[1] = -1;
        handover[1] = -1;
    }
    if (started.pid < 0) {
        const int error = errno;
        closeBoth(failure);
        closeBoth(status);
        closeBoth(handover);
        throw SandboxError(std::string("cannot start a process: ") + std::strerror(error));
    }
    started.statusFd = status[0];
    started.supervisors = namespaces ? 2 : 0;
    // The pipe ends when the program has become itself (exec closes it) or a step has failed.
    Failure reported{};
    ssize_t got = 0;
    while ((got = read(failure[0], &reported, sizeof reported)) < 0 && errno == EINTR) {
    }
    closeBoth(failure);
    if (namespaces) {
        started.scratchFd = receiveScratch(handover[0]);
        closeBoth(handover);
    }
    if (got != static_cast<ssize_t>(sizeof reported)) {
        return started;
    }
    if (static_cast<Step>(reported.step) == Step::Exec) {
        started.execError = reported.error;
        return started;
    }
    // The sandbox could not be made: whatever was started is ended here.
    kill(started.pid, SIGKILL);
    int ignored = 0;
    while (waitpid(started.pid, &ignored, 0) < 0 && errno == EINTR) {
    }
    if (started.statusFd >= 0) {
        close(started.statusFd);
    }
    if (started.scratchFd >= 0) {
        close(started.scratchFd);
    }
    throw SandboxError(std::string("the sandbox could not be made: ") +
                       stepName(static_cast<Step>(reported.step)) + ": " +
                       std::strerror(reported.error));
}

namespace {

// What a machine that refuses namespaces can be told to do about it, from what it has.
std::string namespacesAdvice()
{
    const auto setting = [](const char* path) {
        std::ifstream file(path);
        std::string value;
        file >> value;
        return value;
    };
    if (setting("/proc/sys/kernel/apparmor_restrict_unprivileged_userns") == "1") {
        return "AppArmor restricts unprivileged user namespaces (Ubuntu 23.10 and later): allow "
               "them with 'sudo sysctl kernel.apparmor_restrict_unprivileged_userns=0', or run "
               "the check as root";
    }
    if (setting("/proc/sys/kernel/unprivileged_userns_clone") == "0") {
        return "unprivileged user namespaces are turned off: turn them on with 'sudo sysctl "
               "kernel.unprivileged_userns_clone=1', or run the check as root";
    }
    if (setting("/proc/sys/user/max_user_namespaces") == "0") {
        return "user namespaces are turned off: turn them on with 'sudo sysctl "
               "user.max_user_namespaces=10000'";
    }
    return "in a container, its seccomp profile may refuse them (Docker: --security-opt "
           "seccomp=unconfined)";
}

} // namespace

bool namespacesWork(std::string& refused)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        refused = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // A child makes the namespaces as a run would and mounts in them, a grandchild being their
    // first process; each tells the step that failed, if one does.
    const bool asRoot = geteuid() == 0;
    const uid_t user = getuid();
    const gid_t group = getgid();
    const std::string userMap = std::to_string(user) + " " + std::to_string(user) + " 1\n";
    const std::string groupMap = std::to_string(group) + " " + std::to_string(group) + " 1\n";
    const pid_t child = fork();
    if (child == 0) {
        dup3(report[1], failureFd, O_CLOEXEC);
        enterNamespaces(asRoot, userMap, groupMap);
        const pid_t init = fork();
        if (init == 0) {
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0 ||
                mount("tmpfs", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") != 0) {
                fail(Step::Mount, errno);
            }
            _exit(0);
        }
        int status = 0;
        if (init < 0 || waitpid(init, &status, 0) != init) {
            fail(Step::Fork, errno);
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    close(report[1]);
    Failure reported{};
    ssize_t got = 0;
    while ((got = read(report[0], &reported, sizeof reported)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child < 0) {
        refused = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (got == static_cast<ssize_t>(sizeof reported)) {
        refused = std::string("the kernel refused ") + stepName(static_cast<Step>(reported.step)) +
                  " (" + std::strerror(reported.error) + "): " + namespacesAdvice();
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        refused = "the trial of namespaces failed";
        return false;
    }
    return true;
}
