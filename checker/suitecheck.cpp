// Checks anyone's own version of an exercise against the suite's dialogue cases for it:
//
//   suitecheck [OPTIONS] CASES_FILE PROGRAM      (./run --check [OPTIONS] NAME PROGRAM)
//
// runs PROGRAM (an executable written in any language) on each case of CASES_FILE, each run in
// a run of its own and within limits, and writes one line per case as soon as it ends, pass or
// FAIL with what happened, then a summary. By default only the cases that the exercise itself
// fixes are run; --all adds the choices of this suite. Exit status: 0 when every case run
// passed, 1 when one failed or the program could not start, 2 for a usage error, and 128 plus
// the signal's number when Ctrl-C or SIGTERM stopped the check.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "caseRunner.h"
#include "childProgram.h"
#include "dialogueCases.h"
#include "startProblem.h"

namespace {

constexpr std::size_t excerptReach = 20;
// How much of a long output a report shows.
constexpr std::size_t shownBytes = 400;

const char* const usage =
    "usage: ./run --check [OPTIONS] NAME PROGRAM\n"
    "options:\n"
    "  --all                  the suite's own choices too, not only the exercise's cases\n"
    "  --time-limit SECONDS   the longest a run may take (10)\n"
    "  --idle-limit SECONDS   the longest a program may wait without writing or computing "
    "(1.5)\n"
    "  --cpu-limit SECONDS    CPU time of each process of a run (10)\n"
    "  --memory-limit MB      data memory of each process of a run, 0 for none (1024)\n"
    "  --output-limit KB      standard output kept of a run (1024; standard error: 64)\n";

volatile std::sig_atomic_t stoppedBy = 0;

void stopTheCheck(int signal)
{
    stoppedBy = signal;
    interruptRuns();
}

int usageError(const std::string& problem)
{
    std::cerr << "run --check: " << problem << "\n" << usage;
    return 2;
}

struct Options {
    bool all = false;
    RunLimits limits;
    std::string casesFile;
    std::string program;
};

// A number of the command line, or nothing when it is not a number of at least 0.
std::optional<double> numberOf(const std::string& text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value >= 0 && value < 1e9) {
            return value;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::chrono::milliseconds millisecondsOf(double seconds)
{
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// Reads the options and the two paths; an empty text, or what is wrong.
std::string readArguments(const std::vector<std::string>& arguments, Options& options)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--all") {
            options.all = true;
            continue;
        }
        if (word.rfind("--", 0) != 0 || word.size() == 2) {
            paths.push_back(word);
            continue;
        }
        if (i + 1 == arguments.size()) {
            return word + " needs a value";
        }
        const std::optional<double> value = numberOf(arguments[++i]);
        if (!value) {
            return word + " needs a number of at least 0, not " + arguments[i];
        }
        if (word == "--time-limit" && *value > 0) {
            options.limits.time = millisecondsOf(*value);
        } else if (word == "--idle-limit") {
            options.limits.idle = millisecondsOf(*value);
        } else if (word == "--cpu-limit") {
            options.limits.cpuSeconds = static_cast<int>(std::ceil(*value));
        } else if (word == "--memory-limit") {
            options.limits.memoryBytes = static_cast<std::size_t>(*value * 1048576.0);
        } else if (word == "--output-limit" && *value > 0) {
            options.limits.outputBytes = static_cast<std::size_t>(*value * 1024.0);
        } else {
            return "unknown option " + word;
        }
    }
    if (paths.size() != 2) {
        return "expected an exercise and a program";
    }
    options.casesFile = paths[0];
    options.program = paths[1];
    return "";
}

std::size_t excerptStart(std::size_t at)
{
    return at > excerptReach ? at - excerptReach : 0;
}

// Up to excerptReach bytes of `text` on either side of `at`, quoted.
std::string excerpt(const std::string& text, std::size_t at)
{
    const std::size_t from = excerptStart(at);
    const std::string shown = text.substr(std::min(from, text.size()), 2 * excerptReach);
    return (from > 0 ? "..." : "") + quotedText(shown) +
           (from + shown.size() < text.size() ? "..." : "");
}

// A caret under the byte at `at` of an excerpt (both excerpts agree up to there).
std::string caretUnder(const std::string& text, std::size_t at)
{
    const std::size_t from = excerptStart(at);
    const std::string before = quotedText(text.substr(from, at - from));
    const std::size_t column = (from > 0 ? 3 : 0) + before.size() - 1; // less the closing quote
    return std::string(column, ' ') + "^";
}

// A text of `size` bytes in all, of which `text` was kept, quoted; a long one is cut short
// and its size said.
std::string shownText(const std::string& text, std::size_t size)
{
    const std::string quoted = quotedText(text.substr(0, shownBytes));
    if (size <= shownBytes) {
        return quoted;
    }
    return quoted + "... (" + std::to_string(size) + " bytes in all" +
           (size > text.size() ? " when it was stopped)" : ")");
}

// Where `actual` first leaves `expected`, with a short excerpt of each around it.
void writeFirstDifference(const std::string& expected, const std::string& actual,
                          bool onlyBeginning)
{
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
    if (at == expected.size() && (at == actual.size() || onlyBeginning)) {
        return; // the output is right: the case failed for another reason
    }
    std::cout << "      first difference at byte " << at << ":\n"
              << "        expected " << excerpt(expected, at) << "\n"
              << "        actual   " << excerpt(actual, at) << "\n"
              << "                 " << caretUnder(expected, at) << "\n";
}

void writeFailure(const DialogueCase& dialogueCase, const CaseOutcome& outcome)
{
    const std::string input = allInputOf(dialogueCase);
    std::cout << "      " << outcome.problem << "\n";
    if (dialogueCase.answerByAnswer) {
        std::cout << "      answers:  " << shownText(input, input.size())
                  << " (each after its prompt)\n";
    } else {
        std::cout << "      input:    " << shownText(input, input.size()) << "\n";
    }
    std::cout << "      expected: " << shownText(outcome.expected, outcome.expected.size())
              << (dialogueCase.outputIsBeginning ? " and then anything" : "") << "\n"
              << "      actual:   " << shownText(outcome.output, outcome.outputSize) << "\n";
    writeFirstDifference(outcome.expected, outcome.output, dialogueCase.outputIsBeginning);
    if (outcome.errorsSize > 0) {
        std::cout << "      standard error: " << shownText(outcome.errors, outcome.errorsSize)
                  << "\n";
    }
}

std::string verdictText(Verdict verdict)
{
    std::string text = verdictName(verdict);
    std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

struct Tally {
    int run = 0;
    int passed = 0;
};

std::string summaryOf(const char* kind, const Tally& tally)
{
    return std::string(kind) + ": " + std::to_string(tally.passed) + " of " +
           std::to_string(tally.run) + " cases passed";
}

void writeSummary(const Tally& exercise, const Tally& suite, bool all)
{
    std::cout << summaryOf("exercise", exercise) << "; "
              << (all ? summaryOf("suite's choices", suite)
                      : std::string("suite's choices: not run (--all adds them)"))
              << std::endl;
}

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = stopTheCheck;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const std::string problem =
            readArguments(std::vector<std::string>(argv + 1, argv + argc), options);
        !problem.empty()) {
        return usageError(problem);
    }
    std::vector<DialogueCase> cases;
    try {
        cases = readDialogueCases(options.casesFile);
    } catch (const CasesFileError& error) {
        return usageError(error.what());
    }
    std::error_code missing;
    if (!std::filesystem::exists(options.program, missing)) {
        return usageError("there is no file " + options.program);
    }
    // The program runs in a scratch directory of its own, so its path must not depend on this
    // one.
    const std::string program = std::filesystem::absolute(options.program).string();
    catchStopSignals();

    Tally exercise;
    Tally suite;
    if (const std::string problem = startProblem(program); !problem.empty()) {
        std::cout << "could not start: " << problem << std::endl;
        writeSummary(exercise, suite, options.all);
        return 1;
    }
    for (const DialogueCase& dialogueCase : cases) {
        if (!dialogueCase.fixedByExercise && !options.all) {
            continue;
        }
        CaseOutcome outcome;
        try {
            outcome = runDialogueCase({program}, dialogueCase, options.limits);
        } catch (const ProgramStartError& error) {
            std::cout << "could not start: " << error.what() << std::endl;
            writeSummary(exercise, suite, options.all);
            return 1;
        } catch (const RunInterrupted&) {
            std::cout << "stopped by " << (stoppedBy == SIGINT ? "Ctrl-C" : "a signal")
                      << " during " << dialogueCase.name << std::endl;
            writeSummary(exercise, suite, options.all);
            return 128 + stoppedBy;
        } catch (const std::exception& error) {
            outcome.verdict = Verdict::CheckError;
            outcome.problem = std::string("the check itself failed on this case: ") + error.what();
        }
        Tally& tally = dialogueCase.fixedByExercise ? exercise : suite;
        ++tally.run;
        tally.passed += outcome.passed() ? 1 : 0;
        std::cout << (outcome.passed() ? "pass  " : "FAIL  ") << dialogueCase.name
                  << (dialogueCase.fixedByExercise ? "" : "  (suite's choice)")
                  << (outcome.passed() ? "" : ": " + verdictText(outcome.verdict)) << "\n";
        if (!outcome.passed()) {
            writeFailure(dialogueCase, outcome);
        }
        std::cout << std::flush;
    }
    writeSummary(exercise, suite, options.all);
    return exercise.passed == exercise.run && suite.passed == suite.run ? 0 : 1;
}
