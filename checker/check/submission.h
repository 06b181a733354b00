#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/checkResults.h"
#include "run/scratchFolder.h"
#include "sandbox/sandbox.h"

// The compilers that a source submission is built with: those the suite itself is built with.
// Without a C compiler, C sources are compiled by the C++ compiler in C mode.
struct Compilers {
    std::string cxx;
    std::string c;
};

// Where and how a submission's programs are run: the sandbox's level, and the worker's folder,
// where its build, a copy of it and its runs' scratch folders go ($TMPDIR when empty).
struct CheckPlace {
    Isolation isolation = Isolation::None;
    std::string folder;
};

// A submission made ready to run: the command that runs it and what its runs may read, or why
// there is none.
struct PreparedSubmission {
    std::vector<std::string> command;
    SandboxPlan sandbox;
    SubmissionStatus problem = SubmissionStatus::Passed; // NotBuilt or NotStarted when it fails
    std::string message;
    double buildSeconds = -1;             // how long its compile took; -1 when it is not compiled
    std::unique_ptr<ScratchFolder> build; // holds the compiled program while it is checked
    std::unique_ptr<ScratchFolder> copy;  // a copy its user can read, when the check runs as root
};

// What a submission given on the command line is: a C++ source (.cpp, .cc, .cxx), a C source
// (.c), a Python source (.py, run with python3), a folder of C++ or C sources compiled into
// one program, or else an executable file. A source is compiled in the sandbox too, within
// the compile's own limits.
PreparedSubmission prepareSubmission(const std::string& submission, const Compilers& compilers,
                                     const CheckPlace& place);

// A command given after `--`, run as given: its first word found on PATH, and each argument
// that names an existing file made absolute, since the program runs in a scratch folder; the
// program may read those files.
PreparedSubmission prepareCommand(const std::vector<std::string>& command, const CheckPlace& place);

// The limits of a compile: 60 s on the clock and of CPU time, 2 GiB of memory, 64 processes,
// 64 MiB for a file it writes and 256 MiB in its scratch folder (its temporary files);
// 64 KiB of its messages are kept.
RunLimits compileLimits();
