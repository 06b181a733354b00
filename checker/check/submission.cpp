#include "check/submission.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run/childProgram.h"
#include "run/signalNames.h"
#include "run/startProblem.h"

namespace fs = std::filesystem;

namespace {

// How much of the compiler's messages a failed build shows.
constexpr int shownCompilerLines = 20;

bool hasExtension(const fs::path& path, std::initializer_list<const char*> extensions)
{
    const std::string extension = path.extension().string();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const char* known) { return extension == known; });
}

bool isCxxSource(const fs::path& path)
{
    return hasExtension(path, {".cpp", ".cc", ".cxx"});
}

bool isCSource(const fs::path& path)
{
    return hasExtension(path, {".c"});
}

// The first lines of a compiler's messages.
std::string firstLines(const std::string& text, int count)
{
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    int taken = 0;
    while (taken < count && std::getline(lines, line)) {
        kept += line + "\n";
        ++taken;
    }
    if (std::getline(lines, line)) {
        kept += "...\n";
    }
    return kept;
}

PreparedSubmission failed(SubmissionStatus problem, const std::string& message)
{
    PreparedSubmission prepared;
    prepared.problem = problem;
    prepared.message = message;
    return prepared;
}

// The home folder of the user running the check.
fs::path homeFolder()
{
    const char* home = std::getenv("HOME");
    std::error_code error;
    return home != nullptr && *home != '\0' ? fs::weakly_canonical(home, error) : fs::path();
}

// Whether a folder may be shown to the runs as the installation of an interpreter: not the top
// of the file system or a folder right below it, not the home folder or a folder that holds
// it, and not ~/.local, where many programs keep their data (its bin is shown alone).
bool safeToShow(const fs::path& folder)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    const fs::path home = homeFolder();
    const auto within = [](const fs::path& path, const fs::path& above) {
        const std::string text = path.string();
        const std::string prefix = above.string();
        return text == prefix || (text.rfind(prefix, 0) == 0 && text[prefix.size()] == '/');
    };
    const bool belowTheTop = std::distance(canonical.begin(), canonical.end()) > 2;
    return belowTheTop && (home.empty() || !within(home, canonical)) &&
           canonical.filename() != ".local";
}

// The folders that a program found on PATH outside the system's folders needs, to be shown to
// the runs: for PREFIX/bin/NAME (an installation of its own, such as conda's or pyenv's, whose
// bin may be shims or links), PREFIX, both for the path as found and for where its links lead;
// where PREFIX may not be shown (see safeToShow), the program alone.
std::vector<std::string> installationOf(const std::string& program)
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const fs::path& path : {fs::absolute(program, error), fs::canonical(program, error)}) {
        if (path.empty() || inSystemFolders(path.string())) {
            continue;
        }
        fs::path shown = path;
        const fs::path folder = path.parent_path();
        const std::string name = folder.filename().string();
        if ((name == "bin" || name == "sbin" || name == "shims") &&
            safeToShow(folder.parent_path())) {
            shown = folder.parent_path();
        }
        if (std::find(folders.begin(), folders.end(), shown.string()) == folders.end()) {
            folders.push_back(shown.string());
        }
    }
    return folders;
}

// Lets the runs of `prepared` read `program`, found on PATH outside the system's folders, with
// its installation, and find it on their PATH.
void showInstallation(PreparedSubmission& prepared, const std::string& program)
{
    if (program.empty() || inSystemFolders(program)) {
        return;
    }
    for (const std::string& folder : installationOf(program)) {
        prepared.sandbox.readable.push_back(folder);
    }
    prepared.sandbox.pathFolders.push_back(fs::absolute(program).parent_path().string());
}

// Where the python3 found on PATH, the user's own, really is: its executable (past pyenv's
// shims and links), and the folders it reads its library from (a virtual environment's and the
// installation it was made from). Asked of that python3 once, outside any sandbox: it is the
// user's own.
struct Python {
    std::string executable;
    std::vector<std::string> folders;
};

std::optional<Python> pythonOnPath()
{
    static const std::optional<Python> found = []() -> std::optional<Python> {
        const std::string python = foundOnPath("python3");
        if (python.empty()) {
            return std::nullopt;
        }
        RunLimits limits = testLimits(std::chrono::seconds(20));
        ChildProgram asked({fs::absolute(python).string(), "-I", "-c",
                            "import os, sys\n"
                            "venv = sys.prefix != sys.base_prefix\n"
                            "print(sys.executable if venv else os.path.realpath(sys.executable))\n"
                            "print(sys.prefix)\n"
                            "print(sys.base_prefix)\n"},
                           limits);
        asked.give("", true);
        const auto deadline = std::chrono::steady_clock::now() + limits.time;
        while (!asked.ended() && std::chrono::steady_clock::now() < deadline) {
            asked.step(deadline);
        }
        asked.drain(std::chrono::milliseconds(200));
        std::istringstream lines(asked.output());
        Python where;
        std::string prefix;
        std::string basePrefix;
        if (asked.exitCode() != 0 || !std::getline(lines, where.executable) ||
            !std::getline(lines, prefix) || !std::getline(lines, basePrefix) ||
            where.executable.empty() || where.executable[0] != '/') {
            return std::nullopt;
        }
        for (const std::string& folder : {prefix, basePrefix}) {
            if (!inSystemFolders(folder) && safeToShow(folder) &&
                std::find(where.folders.begin(), where.folders.end(), folder) ==
                    where.folders.end()) {
                where.folders.push_back(folder);
            }
        }
        return where;
    }();
    return found;
}

bool sandboxedAsRoot(const CheckPlace& place)
{
    return place.isolation != Isolation::None && geteuid() == 0;
}

// Whether the user that a sandboxed program gets when the check runs as root can read `path`
// (and, for a folder, enter it), tried in a child that becomes that user.
bool readableBySandboxUser(const fs::path& path)
{
    const uid_t user = sandboxUserFor(getpid());
    std::error_code error;
    const int access = fs::is_directory(path, error) ? R_OK | X_OK : R_OK;
    const pid_t child = fork();
    if (child == 0) {
        const bool readable = setgroups(0, nullptr) == 0 &&
                              setresgid(static_cast<gid_t>(user), static_cast<gid_t>(user),
                                        static_cast<gid_t>(user)) == 0 &&
                              setresuid(user, user, user) == 0 &&
                              ::access(path.c_str(), access) == 0;
        _exit(readable ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The most a submission may hold to be copied for the program's user.
constexpr std::uintmax_t largestCopy = std::uintmax_t{64} << 20;

// What the files in `path` hold, as their sizes say (a sparse file counts whole, as a copy
// writes it), not following links.
std::uintmax_t sizeOf(const fs::path& path)
{
    std::error_code error;
    if (fs::is_symlink(path, error) || !fs::is_directory(path, error)) {
        return fs::is_regular_file(fs::symlink_status(path, error)) ? fs::file_size(path, error)
                                                                    : 0;
    }
    std::uintmax_t size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error)) {
            size += entry.file_size(error);
        }
    }
    return size;
}

// Gives what lies in `path` to the program's user alone: it owns it, may read it and enter
// its folders, and nobody else may, so that another user of the machine cannot read it there.
void giveToSandboxUser(const fs::path& path)
{
    const uid_t user = sandboxUserFor(getpid());
    const auto give = [&](const fs::path& entry) {
        struct stat status {};
        if (lstat(entry.c_str(), &status) != 0) {
            return;
        }
        if (lchown(entry.c_str(), user, static_cast<gid_t>(user)) != 0 || S_ISLNK(status.st_mode)) {
            return;
        }
        const bool entered = S_ISDIR(status.st_mode) || (status.st_mode & S_IXUSR) != 0;
        chmod(entry.c_str(), entered ? 0700 : 0600);
    };
    give(path);
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
            give(entry.path());
        }
    }
}

// The path of a submission as its runs use it: its own, or, when the check runs as root and the
// program's user could not read it, a copy that this user alone can read (symbolic links
// copied as links, never followed; at most largestCopy).
std::string usablePath(const fs::path& path, const CheckPlace& place, PreparedSubmission& prepared)
{
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).lexically_normal().string();
    if (!sandboxedAsRoot(place) || readableBySandboxUser(absolute)) {
        return absolute;
    }
    if (sizeOf(absolute) > largestCopy) {
        throw std::runtime_error(absolute + " is larger than " + std::to_string(largestCopy >> 20) +
                                 " MiB: too large to be copied for the program's user");
    }
    prepared.copy = std::make_unique<ScratchFolder>(place.folder, 0711);
    const fs::path copy = fs::path(prepared.copy->path()) / fs::path(absolute).filename();
    fs::copy(absolute, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        throw std::runtime_error("cannot copy " + absolute +
                                 " for the program's user: " + error.message());
    }
    giveToSandboxUser(copy);
    return copy.string();
}

// What a compile that did not end well says: the limit it passed, or the compiler's messages.
std::string compileFailure(ChildProgram& compiler, const RunLimits& limits)
{
    if (compiler.limitPassed() != LimitPassed::None) {
        return "the compiler " + limitText(compiler.limitPassed(), limits);
    }
    // A process of the compiler ended on the file size limit: the compiler says so in its own
    // words, and may have removed the file.
    const std::string messages = compiler.errors() + compiler.output();
    if (messages.find("File size limit exceeded") != std::string::npos ||
        messages.find("File too large") != std::string::npos) {
        return "the compiler " + limitText(LimitPassed::FileSize, limits) + "\n" +
               firstLines(messages, shownCompilerLines);
    }
    if (const int signal = compiler.signalNumber(); signal != 0) {
        return "the compiler crashed: " + signalName(signal) + "\n" +
               firstLines(compiler.errors() + compiler.output(), shownCompilerLines);
    }
    return firstLines(compiler.errors() + compiler.output(), shownCompilerLines);
}

// Compiles `sources` into one program, the folder `includes` (if any) on the include path, in
// the sandbox, the sources and the compiler readable and the build folder writable.
PreparedSubmission buildProgram(const std::vector<std::string>& sources, bool asC,
                                const std::string& includes, const Compilers& compilers,
                                const CheckPlace& place)
{
    PreparedSubmission prepared;
    // The build folder is the compiler's user's alone, so that no other user of the machine
    // can take the program from it.
    prepared.build = std::make_unique<ScratchFolder>(place.folder, 0700);
    if (sandboxedAsRoot(place)) {
        const uid_t user = sandboxUserFor(getpid());
        if (chown(prepared.build->path().c_str(), user, static_cast<gid_t>(user)) != 0) {
            throw std::runtime_error("cannot give the build folder to the compiler's user");
        }
    }
    const std::string program = prepared.build->path() + "/program";
    std::vector<std::string> command;
    if (!asC) {
        command = {compilers.cxx, "-std=c++20"};
    } else if (!compilers.c.empty()) {
        command = {compilers.c, "-std=c17"};
    } else {
        command = {compilers.cxx, "-x", "c", "-std=c17"};
    }
    if (asC) {
        // C17 only warns of a call to a function never declared, an int left implicit or a
        // pointer taken as an int, and nobody sees the warnings of a program that builds: it
        // would then run with its pointers cut to an int's size. Its author gets them as errors.
        command.insert(command.end(), {"-Werror=implicit-function-declaration",
                                       "-Werror=implicit-int", "-Werror=int-conversion"});
    }
    command.insert(command.end(), {"-O2", "-ffp-contract=off", "-o", program});
    PreparedSubmission compiling;
    compiling.sandbox.isolation = place.isolation;
    compiling.sandbox.scratchParent = place.folder;
    compiling.sandbox.writable = {prepared.build->path()};
    compiling.sandbox.compiler = true;
    showInstallation(compiling, command.front());
    // A folder is readable as a whole, and what its links lead to outside it is not: each
    // source is readable alone only when it is given alone.
    if (!includes.empty()) {
        command.push_back("-I" + includes);
        compiling.sandbox.readable.push_back(includes);
    }
    for (const std::string& source : sources) {
        command.push_back(source);
        if (includes.empty()) {
            compiling.sandbox.readable.push_back(source);
        }
    }
    if (asC) {
        command.push_back("-lm");
    }
    const RunLimits limits = compileLimits();
    try {
        ChildProgram compiler(command, limits, compiling.sandbox);
        compiler.give("", true);
        const auto deadline = std::chrono::steady_clock::now() + limits.time;
        while (!compiler.ended() && compiler.limitPassed() == LimitPassed::None &&
               std::chrono::steady_clock::now() < deadline) {
            compiler.step(deadline);
        }
        if (!compiler.ended() && compiler.limitPassed() == LimitPassed::None) {
            compiler.stop();
            return failed(SubmissionStatus::NotBuilt,
                          "the compiler did not finish within " +
                              std::to_string(limits.time.count() / 1000) + " s");
        }
        compiler.drain(std::chrono::milliseconds(200));
        if (compiler.limitPassed() != LimitPassed::None || compiler.exitCode() != 0 ||
            !fs::exists(program)) {
            return failed(SubmissionStatus::NotBuilt, compileFailure(compiler, limits));
        }
    } catch (const ProgramStartError& error) {
        return failed(SubmissionStatus::NotBuilt,
                      std::string("the compiler cannot start: ") + error.what());
    }
    prepared.command = {program};
    prepared.sandbox.isolation = place.isolation;
    prepared.sandbox.scratchParent = place.folder;
    prepared.sandbox.readable = {program};
    return prepared;
}

// The same, timed: the reports show how long the build took, whether it built or not.
PreparedSubmission compile(const std::vector<std::string>& sources, bool asC,
                           const std::string& includes, const Compilers& compilers,
                           const CheckPlace& place)
{
    const auto start = std::chrono::steady_clock::now();
    PreparedSubmission prepared = buildProgram(sources, asC, includes, compilers, place);
    prepared.buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return prepared;
}

PreparedSubmission compileFolder(const fs::path& given, const Compilers& compilers,
                                 const CheckPlace& place)
{
    PreparedSubmission copied;
    const fs::path folder = usablePath(given, place, copied);
    std::vector<std::string> cxxSources;
    std::vector<std::string> cSources;
    std::error_code error;
    // Its own sources only: a symbolic link in it, which may lead anywhere, is no source.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_symlink(error) || !entry.is_regular_file(error)) {
            continue;
        }
        if (isCxxSource(entry.path())) {
            cxxSources.push_back(entry.path().string());
        } else if (isCSource(entry.path())) {
            cSources.push_back(entry.path().string());
        }
    }
    std::sort(cxxSources.begin(), cxxSources.end());
    std::sort(cSources.begin(), cSources.end());
    if (cxxSources.empty() && cSources.empty()) {
        return failed(SubmissionStatus::NotBuilt,
                      given.string() +
                          " holds no C++ source (.cpp, .cc, .cxx) and no C source (.c)");
    }
    PreparedSubmission prepared = !cxxSources.empty()
                                      ? compile(cxxSources, false, folder, compilers, place)
                                      : compile(cSources, true, folder, compilers, place);
    prepared.sandbox.readable.push_back(folder.string());
    prepared.copy = std::move(copied.copy);
    return prepared;
}

// Lets the runs of `prepared` run the user's python3, found on PATH: its executable and
// library folders readable, its folder on PATH. False when there is no python3 that says where
// it is.
bool showPython(PreparedSubmission& prepared)
{
    const std::optional<Python> python = pythonOnPath();
    if (!python) {
        return false;
    }
    for (const std::string& folder : python->folders) {
        prepared.sandbox.readable.push_back(folder);
    }
    if (!inSystemFolders(python->executable)) {
        prepared.sandbox.readable.push_back(python->executable);
        prepared.sandbox.pathFolders.push_back(fs::path(python->executable).parent_path());
    }
    return true;
}

PreparedSubmission runWithPython(const fs::path& source, const CheckPlace& place)
{
    PreparedSubmission prepared;
    if (!showPython(prepared)) {
        return failed(SubmissionStatus::NotStarted,
                      "python3, which runs a .py submission, is not installed (not on PATH)");
    }
    const std::string usable = usablePath(source, place, prepared);
    prepared.command = {pythonOnPath()->executable, usable};
    prepared.sandbox.isolation = place.isolation;
    prepared.sandbox.scratchParent = place.folder;
    prepared.sandbox.readable.push_back(usable);
    return prepared;
}

// A script that has env find its interpreter on PATH gets the user's: python3 as the user's
// python3 says, another found on the user's PATH with its installation. A script that names its
// interpreter by a path runs it only where the sandbox shows it: what its #! line says is the
// submission's, not the user's choice, and shows nothing more.
void showScriptInterpreter(PreparedSubmission& prepared, const std::string& script)
{
    const std::string command = scriptCommandThroughEnv(script);
    if (command == "python3" || command == "python") {
        showPython(prepared);
    } else if (!command.empty()) {
        showInstallation(prepared, foundOnPath(command));
    }
}

} // namespace

RunLimits compileLimits()
{
    RunLimits limits;
    limits.time = std::chrono::seconds(60);
    limits.idle = std::chrono::milliseconds(0);
    limits.cpuSeconds = 60;
    limits.memoryBytes = std::size_t{2} << 30;
    limits.processes = 64;
    limits.fileBytes = std::size_t{64} << 20;
    limits.scratchBytes = std::size_t{256} << 20;
    limits.outputBytes = std::size_t{64} << 10;
    limits.errorBytes = std::size_t{64} << 10;
    return limits;
}

PreparedSubmission prepareSubmission(const std::string& submission, const Compilers& compilers,
                                     const CheckPlace& place)
{
    const fs::path path = submission;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return compileFolder(path, compilers, place);
    }
    const bool isSource = isCxxSource(path) || isCSource(path);
    if (const std::string problem = fileKindProblem(path); !problem.empty()) {
        return failed(isSource ? SubmissionStatus::NotBuilt : SubmissionStatus::NotStarted,
                      problem);
    }
    if (isSource) {
        PreparedSubmission copied;
        const std::string source = usablePath(path, place, copied);
        PreparedSubmission prepared = compile({source}, isCSource(path), "", compilers, place);
        prepared.copy = std::move(copied.copy);
        return prepared;
    }
    if (hasExtension(path, {".py"})) {
        return runWithPython(path, place);
    }
    if (const std::string problem = startProblem(fs::absolute(path).string()); !problem.empty()) {
        return failed(SubmissionStatus::NotStarted, problem);
    }
    PreparedSubmission prepared;
    const std::string program = usablePath(path, place, prepared);
    prepared.command = {program};
    prepared.sandbox.isolation = place.isolation;
    prepared.sandbox.scratchParent = place.folder;
    prepared.sandbox.readable.push_back(program);
    showScriptInterpreter(prepared, program);
    return prepared;
}

PreparedSubmission prepareCommand(const std::vector<std::string>& command, const CheckPlace& place)
{
    PreparedSubmission prepared;
    prepared.sandbox.isolation = place.isolation;
    prepared.sandbox.scratchParent = place.folder;
    std::error_code error;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const std::string& word = command[i];
        const bool namesFile = !word.empty() && word[0] != '-' &&
                               (i > 0 || word.find('/') != std::string::npos) &&
                               fs::exists(word, error);
        if (namesFile) {
            const std::string usable = usablePath(word, place, prepared);
            prepared.command.push_back(usable);
            prepared.sandbox.readable.push_back(usable);
        } else {
            prepared.command.push_back(word);
        }
    }
    std::string& program = prepared.command.front();
    if (command.front().find('/') == std::string::npos) {
        program = foundOnPath(command.front());
        if (program.empty()) {
            return failed(SubmissionStatus::NotStarted,
                          command.front() + " is not installed (not found on PATH)");
        }
        program = fs::absolute(program).string();
        showInstallation(prepared, program);
    }
    if (const std::string problem = startProblem(program); !problem.empty()) {
        return failed(SubmissionStatus::NotStarted, problem);
    }
    showScriptInterpreter(prepared, program);
    return prepared;
}
