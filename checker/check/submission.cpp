#include "check/submission.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

// The folders that a program found outside the system's folders needs, to be shown to the
// program's run: for PREFIX/bin/NAME (an installation of its own, such as pyenv's, conda's or a
// virtual environment's, whose bin may be shims or links), PREFIX; both for the path as found
// and for where its links lead. A bin folder right in the home folder or at the top of the
// file system is shown alone, not the home folder with it.
std::vector<std::string> installationOf(const std::string& program)
{
    std::vector<std::string> folders;
    std::error_code error;
    const char* homeVariable = std::getenv("HOME");
    const fs::path home = homeVariable != nullptr ? fs::weakly_canonical(homeVariable, error) : "";
    for (const fs::path& path : {fs::absolute(program, error), fs::canonical(program, error)}) {
        if (path.empty() || inSystemFolders(path.string())) {
            continue;
        }
        fs::path folder = path.parent_path();
        const std::string name = folder.filename().string();
        if ((name == "bin" || name == "sbin" || name == "shims") &&
            folder.parent_path() != folder.root_path() &&
            fs::weakly_canonical(folder.parent_path(), error) != home) {
            folder = folder.parent_path();
        }
        if (std::find(folders.begin(), folders.end(), folder.string()) == folders.end()) {
            folders.push_back(folder.string());
        }
    }
    return folders;
}

// Lets the runs of `prepared` read `program`, found outside the system's folders, with its
// installation, and find it on their PATH.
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

// Gives everyone the right to read what lies in `path`, and to enter its folders.
void makeReadable(const fs::path& path)
{
    std::error_code error;
    const auto readable = [&](const fs::path& entry) {
        if (fs::is_symlink(entry, error)) {
            return;
        }
        const fs::perms perms = fs::status(entry, error).permissions();
        fs::perms added = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        if (fs::is_directory(entry, error) || (perms & fs::perms::owner_exec) != fs::perms::none) {
            added |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        }
        fs::permissions(entry, added, fs::perm_options::add, error);
    };
    readable(path);
    if (fs::is_directory(path, error) && !fs::is_symlink(path, error)) {
        for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
            readable(entry.path());
        }
    }
}

// The path of a submission as its runs use it: its own, or, when the check runs as root and the
// program's user could not read it, a copy that it can read (symbolic links copied as links,
// never followed).
std::string usablePath(const fs::path& path, const CheckPlace& place, PreparedSubmission& prepared)
{
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).lexically_normal().string();
    if (!sandboxedAsRoot(place) || readableBySandboxUser(absolute)) {
        return absolute;
    }
    prepared.copy = std::make_unique<ScratchFolder>(place.folder, 0755);
    const fs::path copy = fs::path(prepared.copy->path()) / fs::path(absolute).filename();
    fs::copy(absolute, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        throw std::runtime_error("cannot copy " + absolute +
                                 " for the program's user: " + error.message());
    }
    makeReadable(copy);
    return copy.string();
}

// What a compile that did not end well says: the limit it passed, or the compiler's messages.
std::string compileFailure(ChildProgram& compiler, const RunLimits& limits)
{
    if (compiler.limitPassed() != LimitPassed::None) {
        return "the compiler " + limitText(compiler.limitPassed(), limits);
    }
    if (const int signal = compiler.signalNumber(); signal != 0) {
        return "the compiler crashed: " + signalName(signal) + "\n" +
               firstLines(compiler.errors() + compiler.output(), shownCompilerLines);
    }
    return firstLines(compiler.errors() + compiler.output(), shownCompilerLines);
}

// Compiles `sources` into one program, the folder `includes` (if any) on the include path, in
// the sandbox, the sources and the compiler readable and the build folder writable.
PreparedSubmission compile(const std::vector<std::string>& sources, bool asC,
                           const std::string& includes, const Compilers& compilers,
                           const CheckPlace& place)
{
    PreparedSubmission prepared;
    prepared.build = std::make_unique<ScratchFolder>(place.folder, 0711);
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
    command.insert(command.end(), {"-O2", "-ffp-contract=off", "-o", program});
    PreparedSubmission compiling;
    compiling.sandbox.isolation = place.isolation;
    compiling.sandbox.scratchParent = place.folder;
    compiling.sandbox.writable = {prepared.build->path()};
    showInstallation(compiling, command.front());
    if (!includes.empty()) {
        command.push_back("-I" + includes);
        compiling.sandbox.readable.push_back(includes);
    }
    for (const std::string& source : sources) {
        command.push_back(source);
        compiling.sandbox.readable.push_back(source);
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

PreparedSubmission compileFolder(const fs::path& given, const Compilers& compilers,
                                 const CheckPlace& place)
{
    PreparedSubmission copied;
    const fs::path folder = usablePath(given, place, copied);
    std::vector<std::string> cxxSources;
    std::vector<std::string> cSources;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isCxxSource(entry.path())) {
            cxxSources.push_back(entry.path().string());
        } else if (entry.is_regular_file(error) && isCSource(entry.path())) {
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

PreparedSubmission runWithPython(const fs::path& source, const CheckPlace& place)
{
    const std::string python = foundOnPath("python3");
    if (python.empty()) {
        return failed(SubmissionStatus::NotStarted,
                      "python3, which runs a .py submission, is not installed (not on PATH)");
    }
    PreparedSubmission prepared;
    const std::string usable = usablePath(source, place, prepared);
    prepared.command = {fs::absolute(python).string(), usable};
    prepared.sandbox.isolation = place.isolation;
    prepared.sandbox.scratchParent = place.folder;
    prepared.sandbox.readable = {usable};
    showInstallation(prepared, python);
    return prepared;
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
    if (isCxxSource(path) || isCSource(path)) {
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
    prepared.sandbox.readable = {program};
    showInstallation(prepared, scriptInterpreter(program));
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
    showInstallation(prepared, scriptInterpreter(program));
    return prepared;
}
