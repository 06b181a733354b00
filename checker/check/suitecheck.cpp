// Checks anyone's own versions of an exercise against the suite's dialogue cases for it:
//
//   suitecheck --suite ROOT [OPTIONS] EXERCISE SUBMISSION...
//   suitecheck --suite ROOT [OPTIONS] EXERCISE -- COMMAND [ARGUMENT...]
//
// (./run --check passes the suite's folder as ROOT). Each submission is built if it is a source,
// then run on each case of the exercise in a run of its own, within limits. Submissions are
// checked at the same time, each by a worker process of its own (the runner ends every process
// a run starts, so one process runs one program at a time), and reported in the order given.
// Exit status: 0 when every case of every submission passed, 1 when anything failed (not built
// and not started included), 2 for a usage error, and 128 plus the signal's number when Ctrl-C
// or SIGTERM stopped the check.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"
#include "check/submission.h"
#include "check/wire.h"
#include "diagnosis/mistakes.h"
#include "reports/checkResults.h"
#include "reports/reports.h"
#include "run/processTree.h"

namespace fs = std::filesystem;

namespace {

const char* const usage =
    "usage: ./run --check [OPTIONS] EXERCISE SUBMISSION...\n"
    "       ./run --check [OPTIONS] EXERCISE -- COMMAND [ARGUMENT...]\n"
    "EXERCISE is a program's name or a cases file (NAME.cases); a SUBMISSION is an executable\n"
    "file, a C++ (.cpp, .cc, .cxx), C (.c) or Python (.py) source, or a folder of C++ or C\n"
    "sources; after --, one command run as given.\n"
    "options:\n"
    "  --all                  the suite's own choices too, not only the exercise's cases\n"
    "  --case NAME            only this case (repeatable)\n"
    "  --format FORMAT        text (the default), json, junit or csv\n"
    "  --jobs N               submissions checked at once (the number of cores)\n"
    "  --time-limit SECONDS   the longest a run may take (10)\n"
    "  --idle-limit SECONDS   the longest a program may wait without writing or computing "
    "(1.5; 0: none)\n"
    "  --cpu-limit SECONDS    CPU time of each process of a run (10; 0: none)\n"
    "  --memory-limit MB      data memory of each process of a run (1024; 0: none)\n"
    "  --output-limit KB      standard output kept of a run (1024)\n"
    "  --timeouts-to-stop N   after N timed-out cases in a row, the rest of a submission's\n"
    "                         cases fail without being run (2; 0: never)\n"
    "  --gives MISTAKE        for a teacher adding a known mistake to a cases file: runs the\n"
    "                         one submission, a version with that mistake, and writes a gives\n"
    "                         line for each case it fails, to paste under that case\n";

volatile std::sig_atomic_t stoppedBy = 0;
// The workers, for the signal handler to pass a SIGTERM on to.
constexpr int mostWorkers = 256;
volatile pid_t workerPids[mostWorkers] = {};

void stopTheCheck(int signal)
{
    stoppedBy = signal;
    interruptRuns();
    for (int i = 0; i < mostWorkers; ++i) {
        if (workerPids[i] > 0) {
            kill(workerPids[i], SIGTERM);
        }
    }
}

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = stopTheCheck;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Format { Text, Json, Junit, Csv };

struct Options {
    std::string suiteRoot;
    bool all = false;
    std::set<std::string> onlyCases;
    Format format = Format::Text;
    int jobs = 0;
    int timeoutsToStop = 2;
    RunLimits limits;
    std::string givesMistake;
    std::string exercise;
    std::vector<std::string> submissions;
    std::vector<std::string> command; // after --
};

double numberOf(const std::string& option, const std::string& text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value >= 0 && value < 1e9) {
            return value;
        }
    } catch (const std::exception&) {
    }
    throw UsageError(option + " needs a number of at least 0, not " + text);
}

std::chrono::milliseconds millisecondsOf(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

// Sets the option `word` to `value`.
void takeOption(const std::string& word, const std::string& value, Options& options)
{
    if (word == "--suite") {
        options.suiteRoot = value;
    } else if (word == "--gives") {
        options.givesMistake = value;
    } else if (word == "--case") {
        options.onlyCases.insert(value);
    } else if (word == "--format") {
        const std::vector<std::pair<std::string, Format>> formats = {{"text", Format::Text},
                                                                     {"json", Format::Json},
                                                                     {"junit", Format::Junit},
                                                                     {"csv", Format::Csv}};
        const auto found = std::find_if(formats.begin(), formats.end(),
                                        [&](const auto& format) { return format.first == value; });
        if (found == formats.end()) {
            throw UsageError("unknown format " + value + " (text, json, junit or csv)");
        }
        options.format = found->second;
    } else if (word == "--jobs") {
        options.jobs = static_cast<int>(std::lround(numberOf(word, value)));
    } else if (word == "--timeouts-to-stop") {
        options.timeoutsToStop = static_cast<int>(std::lround(numberOf(word, value)));
    } else if (word == "--time-limit") {
        options.limits.time = millisecondsOf(numberOf(word, value));
    } else if (word == "--idle-limit") {
        options.limits.idle = millisecondsOf(numberOf(word, value));
    } else if (word == "--cpu-limit") {
        options.limits.cpuSeconds = static_cast<int>(std::ceil(numberOf(word, value)));
    } else if (word == "--memory-limit") {
        options.limits.memoryBytes = static_cast<std::size_t>(numberOf(word, value) * 1048576.0);
    } else if (word == "--output-limit") {
        options.limits.outputBytes = static_cast<std::size_t>(numberOf(word, value) * 1024.0);
    } else {
        throw UsageError("unknown option " + word);
    }
}

Options readArguments(const std::vector<std::string>& arguments)
{
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            options.command.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            if (options.command.empty()) {
                throw UsageError("-- needs a command");
            }
            break;
        }
        if (word == "--all") {
            options.all = true;
        } else if (word.rfind("--", 0) == 0) {
            if (i + 1 == arguments.size()) {
                throw UsageError(word + " needs a value");
            }
            takeOption(word, arguments[++i], options);
        } else {
            positional.push_back(word);
        }
    }
    if (positional.empty()) {
        throw UsageError("expected an exercise and a submission");
    }
    options.exercise = positional.front();
    options.submissions.assign(positional.begin() + 1, positional.end());
    if (options.submissions.empty() == options.command.empty()) {
        throw UsageError(options.command.empty()
                             ? "expected a submission to check"
                             : "give either submissions or a command after --, not both");
    }
    if (!options.givesMistake.empty() &&
        options.submissions.size() + (options.command.empty() ? 0 : 1) != 1) {
        throw UsageError("--gives takes one submission");
    }
    if (options.limits.time.count() == 0 || options.limits.outputBytes == 0) {
        throw UsageError("the time and output limits must be more than 0");
    }
    return options;
}

// The cases file of the exercise: a program's name in the suite, or a file ending in .cases.
std::string casesFileOf(const Options& options)
{
    const std::string& exercise = options.exercise;
    std::error_code error;
    if (exercise.size() > 6 && exercise.compare(exercise.size() - 6, 6, ".cases") == 0) {
        if (!fs::is_regular_file(exercise, error)) {
            throw UsageError("there is no cases file " + exercise);
        }
        return exercise;
    }
    const fs::path file = fs::path(options.suiteRoot) / exercise / "tests" / "dialogue.cases";
    if (exercise.find('/') != std::string::npos || exercise.empty() ||
        !fs::is_regular_file(file, error)) {
        throw UsageError("unknown exercise " + exercise +
                         " (./run with no name lists the programs; a cases file ends in .cases)");
    }
    return file.string();
}

// The cases to run: those the exercise fixes, with --all the suite's choices too, and with
// --case only those named.
CasesFile casesToRun(const Options& options)
{
    CasesFile file = readCasesFile(casesFileOf(options));
    std::vector<DialogueCase> chosen;
    std::set<std::string> named = options.onlyCases;
    for (const DialogueCase& dialogueCase : file.cases) {
        const bool wanted = options.onlyCases.empty()
                                ? dialogueCase.fixedByExercise || options.all
                                : options.onlyCases.count(dialogueCase.name) > 0;
        named.erase(dialogueCase.name);
        if (wanted) {
            chosen.push_back(dialogueCase);
        }
    }
    if (!named.empty()) {
        throw UsageError("the exercise has no case named " + *named.begin());
    }
    file.cases = chosen;
    return file;
}

// The compilers the suite is built with, which build the source submissions.
Compilers suiteCompilers()
{
    return {CHECK_CXX_COMPILER, CHECK_C_COMPILER};
}

// --- A worker: checks one submission and tells the reporting process as it goes. ---

void send(int fd, const std::string& message)
{
    std::size_t written = 0;
    while (written < message.size()) {
        const ssize_t count = write(fd, message.data() + written, message.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return; // the reporting process is gone
        }
        written += static_cast<std::size_t>(count);
    }
}

CaseOutcome notRun(int timeouts)
{
    CaseOutcome outcome;
    outcome.verdict = Verdict::TimedOut;
    outcome.problem = "not run: the program timed out in the " + std::to_string(timeouts) +
                      " cases before this one";
    return outcome;
}

void checkSubmission(const Options& options, const CasesFile& file, std::size_t index,
                     const Compilers& compilers, int fd)
{
    const std::vector<DialogueCase>& cases = file.cases;
    SubmissionResult submission;
    try {
        const PreparedSubmission prepared =
            options.command.empty() ? prepareSubmission(options.submissions[index], compilers)
                                    : prepareCommand(options.command);
        submission.status = prepared.problem;
        submission.message = prepared.message;
        int timeoutsInARow = 0;
        ConsistentMistakes consistent(file.mistakes);
        for (std::size_t i = 0; i < cases.size() && prepared.problem == SubmissionStatus::Passed;
             ++i) {
            CaseOutcome outcome;
            if (options.timeoutsToStop > 0 && timeoutsInARow >= options.timeoutsToStop) {
                outcome = notRun(timeoutsInARow);
            } else {
                try {
                    outcome = runDialogueCase(prepared.command, cases[i], options.limits);
                } catch (const ProgramStartError& error) {
                    submission.status = SubmissionStatus::NotStarted;
                    submission.message = error.what();
                    break;
                } catch (const RunInterrupted&) {
                    throw;
                } catch (const std::exception& error) {
                    outcome.verdict = Verdict::CheckError;
                    outcome.problem =
                        std::string("the check itself failed on this case: ") + error.what();
                }
                timeoutsInARow = outcome.verdict == Verdict::TimedOut ? timeoutsInARow + 1 : 0;
            }
            consistent.take(cases[i], outcome);
            send(fd, caseMessage(resultOf(cases[i], outcome, file.mistakes)));
        }
        for (const std::string& name : consistent.names()) {
            for (const KnownMistake& mistake : file.mistakes) {
                if (mistake.name == name) {
                    submission.explainedBy.push_back(mistake);
                }
            }
        }
    } catch (const RunInterrupted&) {
        submission.interrupted = true;
    }
    send(fd, endMessage(submission));
}

// --- The reporting process: starts the workers, gathers what they tell, writes the report. ---

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::size_t submission = 0;
    std::string buffer;
    bool ended = false; // its end message has come
};

std::string submissionName(const Options& options, std::size_t index)
{
    if (!options.command.empty()) {
        std::string joined;
        for (const std::string& word : options.command) {
            joined += (joined.empty() ? "" : " ") + word;
        }
        return joined;
    }
    return options.submissions[index];
}

class Check {
  public:
    Check(const Options& checkOptions, CasesFile checkCases)
        : options(checkOptions), cases(std::move(checkCases))
    {
        result.exercise = options.exercise;
        result.all = options.all;
        const std::size_t count = options.command.empty() ? options.submissions.size() : 1;
        for (std::size_t i = 0; i < count; ++i) {
            SubmissionResult submission;
            submission.submission = submissionName(options, i);
            result.submissions.push_back(submission);
        }
        finished.assign(count, false);
    }

    int run()
    {
        const std::size_t jobs = static_cast<std::size_t>(
            options.jobs > 0 ? options.jobs : sysconf(_SC_NPROCESSORS_ONLN));
        std::size_t next = 0;
        while (next < result.submissions.size() || !workers.empty()) {
            while (stoppedBy == 0 && next < result.submissions.size() &&
                   workers.size() < std::clamp<std::size_t>(jobs, 1, mostWorkers)) {
                startWorker(next++);
            }
            if (stoppedBy != 0) {
                next = result.submissions.size(); // no new submission once stopped
            }
            if (!workers.empty()) {
                takeMessages();
            }
        }
        stopEveryDescendant(-1); // what a worker that died left behind
        for (std::size_t i = 0; i < finished.size(); ++i) {
            if (!finished[i]) { // never started: the check was stopped first
                result.submissions[i].interrupted = true;
                result.submissions[i].status = SubmissionStatus::Failed;
                finished[i] = true;
            }
        }
        result.stoppedBy = stoppedBy;
        writeTextUpTo(result.submissions.size());
        writeFinalReport();
        if (stoppedBy != 0) {
            return 128 + stoppedBy;
        }
        const bool allPassed = std::all_of(
            result.submissions.begin(), result.submissions.end(),
            [](const SubmissionResult& s) { return s.status == SubmissionStatus::Passed; });
        return allPassed ? 0 : 1;
    }

  private:
    const Options& options;
    CasesFile cases;
    Compilers compilers = suiteCompilers();
    CheckResult result;
    std::vector<Worker> workers;
    std::vector<bool> finished;
    std::size_t textWrittenUpTo = 0; // submissions whose text is all written
    std::size_t casesWritten = 0;    // cases written of the submission textWrittenUpTo

    void startWorker(std::size_t index)
    {
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
        std::cout.flush(); // what is buffered must not be written twice
        const pid_t pid = fork();
        if (pid < 0) {
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        if (pid == 0) {
            close(ends[0]);
            for (Worker& worker : workers) {
                close(worker.fd);
            }
            for (int i = 0; i < mostWorkers; ++i) {
                workerPids[i] = 0;
            }
#ifdef __linux__
            prctl(PR_SET_PDEATHSIG, SIGTERM); // the reporting process is gone: stop too
#endif
            checkSubmission(options, cases, index, compilers, ends[1]);
            _exit(0); // not exit: the reporting process's buffers are not this process's
        }
        close(ends[1]);
        for (int i = 0; i < mostWorkers; ++i) {
            if (workerPids[i] == 0) {
                workerPids[i] = pid;
                break;
            }
        }
        workers.push_back({pid, ends[0], index, "", false});
    }

    void takeMessages()
    {
        std::vector<pollfd> watched;
        for (const Worker& worker : workers) {
            watched.push_back({worker.fd, POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), 100) <= 0) {
            return;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents != 0) {
                readFrom(workers[i]);
            }
        }
        const auto gone = std::remove_if(workers.begin(), workers.end(),
                                         [](const Worker& worker) { return worker.fd < 0; });
        workers.erase(gone, workers.end());
        writeTextUpTo(firstUnfinished());
    }

    void readFrom(Worker& worker)
    {
        char chunk[65536];
        const ssize_t count = read(worker.fd, chunk, sizeof chunk);
        if (count > 0) {
            worker.buffer.append(chunk, static_cast<std::size_t>(count));
            while (std::optional<Message> message = takeMessage(worker.buffer)) {
                take(worker, *message);
            }
            return;
        }
        if (count < 0 && errno == EINTR) {
            return;
        }
        close(worker.fd);
        worker.fd = -1;
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        for (int i = 0; i < mostWorkers; ++i) {
            if (workerPids[i] == worker.pid) {
                workerPids[i] = 0;
            }
        }
        if (!worker.ended) {
            SubmissionResult& submission = result.submissions[worker.submission];
            submission.interrupted = true;
            submission.status = SubmissionStatus::Failed;
        }
        finished[worker.submission] = true;
    }

    void take(Worker& worker, const Message& message)
    {
        SubmissionResult& submission = result.submissions[worker.submission];
        if (message.isCase) {
            submission.cases.push_back(message.caseResult);
            return;
        }
        worker.ended = true;
        submission.status = message.end.status;
        submission.message = message.end.message;
        submission.interrupted = message.end.interrupted;
        submission.explainedBy = message.end.explainedBy;
        submission.settle();
    }

    std::size_t firstUnfinished() const
    {
        std::size_t index = 0;
        while (index < finished.size() && finished[index]) {
            ++index;
        }
        return index;
    }

    bool sectioned() const
    {
        return result.submissions.size() > 1;
    }

    // Writes the text report of the submissions before `end` whole, and of the one at `end`
    // what has come of it, in the order given, each case as soon as it can be.
    void writeTextUpTo(std::size_t end)
    {
        if (options.format != Format::Text) {
            return;
        }
        while (textWrittenUpTo < result.submissions.size()) {
            const SubmissionResult& submission = result.submissions[textWrittenUpTo];
            if (casesWritten == 0 && sectioned() && !headerWritten) {
                std::cout << (textWrittenUpTo > 0 ? "\n" : "") << "== " << submission.submission
                          << "\n";
                headerWritten = true;
            }
            for (; casesWritten < submission.cases.size(); ++casesWritten) {
                writeCaseText(std::cout, submission.cases[casesWritten], mistakesShown);
            }
            std::cout.flush();
            if (textWrittenUpTo >= end || !finished[textWrittenUpTo]) {
                return;
            }
            writeSubmissionEndText(std::cout, submission, options.all);
            ++textWrittenUpTo;
            casesWritten = 0;
            headerWritten = false;
            mistakesShown.clear();
        }
    }
    bool headerWritten = false;
    std::set<std::string> mistakesShown; // mistakes of form already said in this section

    void writeFinalReport()
    {
        switch (options.format) {
        case Format::Text:
            if (stoppedBy != 0) {
                std::cout << "stopped by " << (stoppedBy == SIGINT ? "Ctrl-C" : "a signal") << "\n";
            }
            if (sectioned()) {
                std::cout << "\n";
                writeTableText(std::cout, result);
            }
            break;
        case Format::Json:
            writeJson(std::cout, result);
            break;
        case Format::Junit:
            writeJunit(std::cout, result);
            break;
        case Format::Csv:
            writeCsv(std::cout, result);
            break;
        }
        std::cout.flush();
    }
};

// Writes, for each case that the one submission fails, the line that tells a cases file what
// the mistake it was written with gives there: the whole standard output of the run.
int writeGivesLines(const Options& options, const CasesFile& file)
{
    const Compilers compilers = suiteCompilers();
    const PreparedSubmission prepared =
        options.command.empty() ? prepareSubmission(options.submissions.front(), compilers)
                                : prepareCommand(options.command);
    if (prepared.problem != SubmissionStatus::Passed) {
        std::cerr << "run --check: " << statusName(prepared.problem) << ": " << prepared.message
                  << "\n";
        return 1;
    }
    for (const DialogueCase& dialogueCase : file.cases) {
        const CaseOutcome outcome = runDialogueCase(prepared.command, dialogueCase, options.limits);
        if (outcome.passed()) {
            continue;
        }
        std::cout << "# " << dialogueCase.name << " (" << verdictName(outcome.verdict) << ")\n";
        if (outcome.status < 0) {
            // A run that was stopped gives an output that depends on when: no line for it.
            std::cout << "# no gives line: the run did not end by itself\n";
        } else {
            std::cout << "gives " << options.givesMistake << " " << quotedText(outcome.output)
                      << "\n";
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    CasesFile cases;
    try {
        options = readArguments(std::vector<std::string>(argv + 1, argv + argc));
        cases = casesToRun(options);
        std::error_code error;
        for (const std::string& submission : options.submissions) {
            if (!fs::exists(submission, error)) {
                throw UsageError("there is no file or folder " + submission);
            }
        }
    } catch (const UsageError& error) {
        std::cerr << "run --check: " << error.what() << "\n" << usage;
        return 2;
    } catch (const CasesFileError& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        return 2;
    }
    // Whatever a worker leaves behind comes to this process, which stops it at the end.
    becomeSubreaper();
    catchStopSignals();
    if (!options.givesMistake.empty()) {
        return writeGivesLines(options, cases);
    }
    return Check(options, std::move(cases)).run();
}
