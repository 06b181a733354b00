#include "check/submission.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "run/childProgram.h"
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

// The path of `command` (a name without a slash) on PATH, or an empty text.
std::string onSearchPath(const std::string& command)
{
    const char* searchPath = std::getenv("PATH");
    std::istringstream folders(searchPath != nullptr ? searchPath : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / command;
        if (startProblem(candidate.string()).empty()) {
            return fs::absolute(candidate).string();
        }
    }
    return "";
}

// Compiles `sources` into one program, the folder `includes` (if any) on the include path.
PreparedSubmission compile(const std::vector<fs::path>& sources, bool asC, const fs::path& includes,
                           const Compilers& compilers)
{
    PreparedSubmission prepared;
    prepared.build = std::make_unique<ScratchFolder>();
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
    if (!includes.empty()) {
        command.push_back("-I" + fs::absolute(includes).string());
    }
    for (const fs::path& source : sources) {
        command.push_back(fs::absolute(source).string());
    }
    if (asC) {
        command.push_back("-lm");
    }
    // The compiler is trusted, but a source can still make it work for long (an #include of a
    // device, say): it has a time limit too, and no other.
    RunLimits limits;
    limits.time = std::chrono::seconds(120);
    limits.idle = std::chrono::milliseconds(0);
    limits.cpuSeconds = 0;
    limits.memoryBytes = 0;
    limits.fileBytes = 0;
    limits.errorBytes = limits.outputBytes;
    try {
        ChildProgram compiler(command, limits);
        compiler.give("", true);
        const auto deadline = std::chrono::steady_clock::now() + limits.time;
        while (!compiler.ended() && std::chrono::steady_clock::now() < deadline) {
            compiler.step(deadline);
        }
        if (!compiler.ended()) {
            return failed(SubmissionStatus::NotBuilt, "the compiler did not finish within 120 s");
        }
        compiler.drain(std::chrono::milliseconds(200));
        if (compiler.exitCode() != 0 || !fs::exists(program)) {
            return failed(SubmissionStatus::NotBuilt,
                          firstLines(compiler.errors() + compiler.output(), shownCompilerLines));
        }
    } catch (const ProgramStartError& error) {
        return failed(SubmissionStatus::NotBuilt,
                      std::string("the compiler cannot start: ") + error.what());
    }
    prepared.command = {program};
    return prepared;
}

PreparedSubmission compileFolder(const fs::path& folder, const Compilers& compilers)
{
    std::vector<fs::path> cxxSources;
    std::vector<fs::path> cSources;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isCxxSource(entry.path())) {
            cxxSources.push_back(entry.path());
        } else if (entry.is_regular_file(error) && isCSource(entry.path())) {
            cSources.push_back(entry.path());
        }
    }
    std::sort(cxxSources.begin(), cxxSources.end());
    std::sort(cSources.begin(), cSources.end());
    if (!cxxSources.empty()) {
        return compile(cxxSources, false, folder, compilers);
    }
    if (!cSources.empty()) {
        return compile(cSources, true, folder, compilers);
    }
    return failed(SubmissionStatus::NotBuilt,
                  folder.string() + " holds no C++ source (.cpp, .cc, .cxx) and no C source (.c)");
}

PreparedSubmission runWithPython(const fs::path& source)
{
    const std::string python = onSearchPath("python3");
    if (python.empty()) {
        return failed(SubmissionStatus::NotStarted,
                      "python3, which runs a .py submission, is not installed (not on PATH)");
    }
    PreparedSubmission prepared;
    prepared.command = {python, fs::absolute(source).string()};
    return prepared;
}

} // namespace

PreparedSubmission prepareSubmission(const std::string& submission, const Compilers& compilers)
{
    const fs::path path = submission;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return compileFolder(path, compilers);
    }
    if (isCxxSource(path) || isCSource(path)) {
        return compile({path}, isCSource(path), {}, compilers);
    }
    if (hasExtension(path, {".py"})) {
        return runWithPython(path);
    }
    const std::string program = fs::absolute(path).string();
    if (const std::string problem = startProblem(program); !problem.empty()) {
        return failed(SubmissionStatus::NotStarted, problem);
    }
    PreparedSubmission prepared;
    prepared.command = {program};
    return prepared;
}

PreparedSubmission prepareCommand(const std::vector<std::string>& command)
{
    PreparedSubmission prepared;
    std::error_code error;
    for (const std::string& word : command) {
        const bool namesFile = !word.empty() && word[0] != '-' && fs::exists(word, error);
        prepared.command.push_back(namesFile ? fs::absolute(word).string() : word);
    }
    std::string& program = prepared.command.front();
    if (command.front().find('/') == std::string::npos) {
        program = onSearchPath(command.front());
        if (program.empty()) {
            return failed(SubmissionStatus::NotStarted,
                          command.front() + " is not installed (not found on PATH)");
        }
    }
    if (const std::string problem = startProblem(program); !problem.empty()) {
        return failed(SubmissionStatus::NotStarted, problem);
    }
    return prepared;
}
