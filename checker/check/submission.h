#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/checkResults.h"
#include "run/scratchFolder.h"

// The compilers that a source submission is built with: those the suite itself is built with.
// Without a C compiler, C sources are compiled by the C++ compiler in C mode.
struct Compilers {
    std::string cxx;
    std::string c;
};

// A submission made ready to run: the command that runs it, or why there is none.
struct PreparedSubmission {
    std::vector<std::string> command;
    SubmissionStatus problem = SubmissionStatus::Passed; // NotBuilt or NotStarted when it fails
    std::string message;
    std::unique_ptr<ScratchFolder> build; // holds the compiled program while it is checked
};

// What a submission given on the command line is: a C++ source (.cpp, .cc, .cxx), a C source
// (.c), a Python source (.py, run with python3), a folder of C++ or C sources compiled into
// one program, or else an executable file.
PreparedSubmission prepareSubmission(const std::string& submission, const Compilers& compilers);

// A command given after `--`, run as given: its first word found on PATH, and each argument
// that names an existing file made absolute, since the program runs in a scratch directory.
PreparedSubmission prepareCommand(const std::vector<std::string>& command);
