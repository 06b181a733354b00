#pragma once

#include <string>

// Why the program at `path` cannot be started, said for the person who wrote it (a directory,
// no execute bit, no #! line, an interpreter that does not exist, a #! line ending in a
// carriage return), or an empty text when nothing stands in the way.
std::string startProblem(const std::string& path);

// Why starting it failed with the system's error `error`, when the look beforehand found
// nothing.
std::string startFailure(const std::string& path, int error);

// The interpreter that the script at `path` runs through its #! line: the path on that line,
// or, for /usr/bin/env NAME, where NAME is found on PATH. Empty for a compiled program or when
// there is none.
std::string scriptInterpreter(const std::string& path);

// Where `command` (a name without a slash) is found on PATH as an executable file, or an empty
// text.
std::string foundOnPath(const std::string& command);
