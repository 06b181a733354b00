#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/dialogueCases.h"
#include "run/runLimits.h"
#include "sandbox/isolation.h"

// The command line of the check:
//
//   suitecheck --suite ROOT [OPTIONS] EXERCISE SUBMISSION...
//   suitecheck --suite ROOT [OPTIONS] EXERCISE -- COMMAND [ARGUMENT...]

extern const char* const usage;

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Format { Text, Json, Junit, Csv, Html, Gradescope, Classroom };

// Whether a format reports one submission alone (several need --output-dir).
bool isPerSubmission(Format format);

struct Options {
    std::string suiteRoot;
    bool all = false;
    std::set<std::string> onlyCases;
    Format format = Format::Text;
    std::string output;          // the report's file; empty: standard output
    std::string outputDirectory; // a file per submission there, for a per-submission format
    std::string suiteVisibility = "after_published"; // of the suite's cases, on Gradescope
    int jobs = 0;
    int timeoutsToStop = 2;
    RunLimits limits;
    std::optional<Isolation> isolation; // none given: the strongest this machine offers
    std::string givesMistake;
    std::string exercise;
    std::vector<std::string> submissions;
    std::vector<std::string> command; // after --
};

// Reads the arguments after the program's name. Throws UsageError.
Options readArguments(const std::vector<std::string>& arguments);

// The cases to run: those the exercise fixes, with --all the suite's choices too, and with
// --case only those named. Throws UsageError and CasesFileError.
CasesFile casesToRun(const Options& options);
