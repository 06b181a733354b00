#include "run/startProblem.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isExecutable(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool onSearchPath(const std::string& command)
{
    return !foundOnPath(command).empty();
}

// The first line of a file, read no further than a #! line can reach.
std::string firstLineOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[512] = {};
    file.read(head, sizeof head);
    const std::string start(head, static_cast<std::size_t>(file.gcount()));
    return start.substr(0, start.find('\n'));
}

bool isEnv(const std::string& interpreter)
{
    return interpreter.size() >= 4 && interpreter.compare(interpreter.size() - 4, 4, "/env") == 0;
}

// What is wrong with the #! line `line` (without "#!" and the line break), or nothing.
std::string interpreterProblem(const std::string& line)
{
    if (!line.empty() && line.back() == '\r') {
        return "its #! line ends in a carriage return (the file has Windows line ends): save it "
               "with \\n line ends, for example with dos2unix";
    }
    std::istringstream words(line);
    std::string interpreter;
    words >> interpreter;
    if (interpreter.empty()) {
        return "its #! line names no interpreter";
    }
    if (!isExecutable(interpreter)) {
        return "the interpreter " + interpreter + " named on its #! line does not exist";
    }
    std::string command;
    if (isEnv(interpreter)) {
        while (words >> command && command[0] == '-') {
        }
        if (!command.empty() && command.find('/') == std::string::npos && !onSearchPath(command)) {
            return "the interpreter " + command +
                   " that its #! line runs through env is not installed (not on PATH)";
        }
    }
    return "";
}

} // namespace

std::string startProblem(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return "there is no file " + path;
    }
    if (S_ISDIR(status.st_mode)) {
        return path + " is a directory, not a program";
    }
    if (!S_ISREG(status.st_mode)) {
        return path + " is not a regular file";
    }
    if (access(path.c_str(), X_OK) != 0) {
        return path + " is not executable: make it so with chmod +x " + path;
    }
    const std::string firstLine = firstLineOf(path);
    if (firstLine.rfind("\x7f"
                        "ELF",
                        0) == 0) {
        return "";
    }
    if (firstLine.rfind("#!", 0) != 0) {
        return path + " is neither a compiled program nor a script with a #! line: a script "
                      "needs one as its first line, for example #!/usr/bin/env python3";
    }
    const std::string problem = interpreterProblem(firstLine.substr(2));
    return problem.empty() ? "" : path + " cannot start: " + problem;
}

std::string startFailure(const std::string& path, int error)
{
    return path + " cannot start: " + std::strerror(error);
}

std::string foundOnPath(const std::string& command)
{
    const char* searchPath = std::getenv("PATH");
    std::istringstream folders(searchPath != nullptr ? searchPath : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + command;
        if (isExecutable(candidate)) {
            return candidate;
        }
    }
    return "";
}

std::string scriptCommandThroughEnv(const std::string& path)
{
    const std::string firstLine = firstLineOf(path);
    if (firstLine.rfind("#!", 0) != 0) {
        return "";
    }
    std::istringstream words(firstLine.substr(2));
    std::string interpreter;
    std::string command;
    words >> interpreter >> command;
    if (!isEnv(interpreter)) {
        return "";
    }
    if (command == "-S") {
        words >> command;
    }
    const bool plainName =
        !command.empty() && command[0] != '-' &&
        command.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                  "._+-") == std::string::npos;
    return plainName ? command : "";
}
