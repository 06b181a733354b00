#pragma once

#include <string>

// Why the program at `path` cannot be started, said for the person who wrote it (a directory,
// no execute bit, no #! line, an interpreter that does not exist, a #! line ending in a
// carriage return), or an empty text when nothing stands in the way.
std::string startProblem(const std::string& path);

// Why starting it failed with the system's error `error`, when the look beforehand found
// nothing.
std::string startFailure(const std::string& path, int error);
