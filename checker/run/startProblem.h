#pragma once

#include <string>

// Why the program at `path` cannot be started, said for the person who wrote it (a directory,
// no execute bit, no #! line, an interpreter that does not exist, a #! line ending in a
// carriage return), or an empty text when nothing stands in the way.
std::string startProblem(const std::string& path);

// Why `path` cannot be a submission when it is neither a regular file nor a folder (nor a link
// to one): a named pipe, a socket or a device, which would keep whoever opened it to read it
// waiting; an empty text otherwise, and when there is nothing at `path`.
std::string fileKindProblem(const std::string& path);

// Why starting it failed with the system's error `error`, when the look beforehand found
// nothing.
std::string startFailure(const std::string& path, int error);

// The command that the script at `path` has env find on PATH, for a #! line of the plain forms
// `#!/usr/bin/env NAME` and `#!/usr/bin/env -S NAME ...` (NAME a plain name, no path, no
// option); empty for any other line, and for a compiled program.
std::string scriptCommandThroughEnv(const std::string& path);

// Where `command` (a name without a slash) is found on PATH as an executable file, or an empty
// text.
std::string foundOnPath(const std::string& command);
