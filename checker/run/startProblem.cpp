/*
 * Looks at a program before it is started and puts into one line, for its author, what would stop
 * it: a missing file, a folder, a special file, no execute bit, or a script whose #! line is
 * missing, ends in a carriage return or names an interpreter that is not there. Compiled programs
 * are told apart by the ELF magic at the file's start, read from at most its first 512 bytes.
 */
#include "run/startProblem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows symbolic links, so a link to an executable regular file counts, while a folder with its
// execute bit does not.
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

// The first line of a regular file, read no further than a #! line can reach; empty for
// anything else. The file is opened without waiting and its kind looked at before it is read,
// so that a named pipe or a device put in its place never holds the check.
std::string firstLineOf(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return "";
    }
    struct stat status {};
    char head[512] = {};
    ssize_t count = 0;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        do {
            count = read(fd, head, sizeof head);
        } while (count < 0 && errno == EINTR);
    }
    close(fd);
    // A failed or empty read, or a file that is not regular, leaves count at zero or below and so
    // gives an empty text; with no line break among the bytes read, find gives npos and all of
    // them are returned.
    const std::string start(head, count > 0 ? static_cast<std::size_t>(count) : 0);
    return start.substr(0, start.find('\n'));
}

// What a file that is neither a regular file nor a folder is, in words.
std::string kindName(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "a special file";
}

bool isEnv(const std::string& interpreter)
{
    return interpreter.size() >= 4 && interpreter.compare(interpreter.size() - 4, 4, "/env") == 0;
}

// What is wrong with the #! line `line` (without "#!" and the line break), or nothing.
std::string interpreterProblem(const std::string& line)
{
    // Looked at before the words are split, since otherwise the \r would stick to the last word
    // and be reported as a missing interpreter or command instead of its real cause.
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
        // Skips env's options, so for "/usr/bin/env -S python3 -u" command becomes "python3".
        while (words >> command && command[0] == '-') {
        }
        // A command with a slash is not searched for on PATH, so it is not checked here.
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
    // Reached for pipes, sockets and devices; fileKindProblem stats the path again to name which.
    if (!S_ISREG(status.st_mode)) {
        return fileKindProblem(path);
    }
    if (access(path.c_str(), X_OK) != 0) {
        return path + " is not executable: make it so with chmod +x " + path;
    }
    const std::string firstLine = firstLineOf(path);
    // The literal is split because E and F are hex digits: written as one, the \x escape would run
    // on into them.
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

std::string fileKindProblem(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return "";
    }
    return path + " is " + kindName(status.st_mode) +
           ", which cannot be read as a program or a source: a submission is a regular file or a "
           "folder";
}

std::string startFailure(const std::string& path, int error)
{
    return path + " cannot start: " + std::strerror(error);
}

std::string foundOnPath(const std::string& command)
{
    const char* searchPath = std::getenv("PATH");
    // An unset PATH falls back to /usr/bin:/bin.
    std::istringstream folders(searchPath != nullptr ? searchPath : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry stands for the current folder, so "/usr/bin::/bin" tries /usr/bin/cmd,
        // ./cmd and /bin/cmd in that order and returns the first executable regular file.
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
    // Only -S is stepped over: any other option, as in "/usr/bin/env -i python3", leaves command
    // starting with '-' and the result empty.
    if (command == "-S") {
        words >> command;
    }
    const bool plainName =
        !command.empty() && command[0] != '-' &&
        command.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                  "._+-") == std::string::npos;
    return plainName ? command : "";
}
