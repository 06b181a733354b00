// Checks anyone's own versions of an exercise against the suite's dialogue cases for it:
//
//   suitecheck --suite ROOT [OPTIONS] EXERCISE SUBMISSION...
//   suitecheck --suite ROOT [OPTIONS] EXERCISE -- COMMAND [ARGUMENT...]
//
// (./run --check passes the suite's folder as ROOT). Each submission is built if it is a source,
// then run on each case of the exercise in a run of its own, in a sandbox and within limits.
// Submissions are checked at the same time, each by a worker process of its own (the runner ends
// every process a run starts, so one process runs one program at a time), and reported in the
// order given. Every scratch folder of the check lies in one folder of this process's, removed
// at the end.
// Exit status: 0 when every case of every submission passed, 1 when anything failed (not built,
// not started and a check error included), 2 for a usage error or an isolation this machine
// does not offer, 3 when the report could not be written (whatever else happened), and 128
// plus the signal's number when Ctrl-C or SIGTERM stopped the check.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"
#include "check/options.h"
#include "check/reportFile.h"
#include "check/submission.h"
#include "check/wire.h"
#include "check/workers.h"
#include "diagnosis/mistakes.h"
#include "reports/checkResults.h"
#include "reports/classSummary.h"
#include "reports/htmlReport.h"
#include "reports/reports.h"
#include "run/processTree.h"
#include "run/scratchFolder.h"
#include "sandbox/isolation.h"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t stoppedBy = 0;

void stopTheCheck(int signal)
{
    stoppedBy = signal;
    interruptRuns();
    stopWorkers(signal);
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

// What a parent may have left to the check, which would break it: SIGCHLD ignored (the kernel
// would then reap every child at once, so that no wait for a run or a worker sees it end), and
// signals blocked (Ctrl-C, SIGTERM). Both are set back to their defaults before anything is
// started; catchStopSignals then sets the signals the check handles.
void resetInheritedSignals()
{
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    sigemptyset(&initial.sa_mask);
    sigaction(SIGCHLD, &initial, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Every folder of the check, and the TMPDIR of the programs run without a sandbox, is found
// from other working folders than this one: a relative $TMPDIR is made absolute first.
void makeTemporaryFolderAbsolute()
{
    const char* temporary = std::getenv("TMPDIR");
    if (temporary == nullptr || *temporary == '\0' || *temporary == '/') {
        return;
    }
    std::error_code error;
    const fs::path absolute = fs::absolute(temporary, error);
    if (!error) {
        setenv("TMPDIR", absolute.c_str(), 1);
    }
}

// Whether the whole report reached standard output: every write and its flush, and its
// close (where a file system may say at last that it could not keep it).
bool reportWritten()
{
    std::cout.flush();
    const bool written = std::fflush(stdout) == 0 && !std::cout.fail() && std::ferror(stdout) == 0;
    return std::fclose(stdout) == 0 && written;
}

// The exit status when the report could not be written: unlike 0 and 1, no report to read.
constexpr int reportLost = 3;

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
                     const CheckPlace& place, int fd)
{
    const std::vector<DialogueCase>& cases = file.cases;
    const Compilers compilers = suiteCompilers();
    SubmissionResult submission;
    try {
        PreparedSubmission prepared;
        try {
            prepared = options.command.empty()
                           ? prepareSubmission(options.submissions[index], compilers, place)
                           : prepareCommand(options.command, place);
        } catch (const RunInterrupted&) {
            throw;
        } catch (const std::exception& error) {
            prepared.problem = SubmissionStatus::NotStarted; // too large to copy, say
            prepared.message = error.what();
        }
        submission.status = prepared.problem;
        submission.message = prepared.message;
        submission.buildSeconds = prepared.buildSeconds;
        int timeoutsInARow = 0;
        // Each hint as it is said for the submission's language.
        const std::vector<KnownMistake> mistakes = withHintsFor(
            file.mistakes, options.command.empty() ? languageOf(options.submissions[index]) : "");
        MistakeSets explaining(mistakes);
        for (std::size_t i = 0; i < cases.size() && prepared.problem == SubmissionStatus::Passed;
             ++i) {
            CaseOutcome outcome;
            if (options.timeoutsToStop > 0 && timeoutsInARow >= options.timeoutsToStop) {
                outcome = notRun(timeoutsInARow);
            } else {
                try {
                    outcome = runDialogueCase(prepared.command, cases[i], options.limits,
                                              prepared.sandbox);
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
                timeoutsInARow = tookTooLong(outcome.verdict) ? timeoutsInARow + 1 : 0;
            }
            explaining.take(cases[i], outcome);
            send(fd, caseMessage(resultOf(cases[i], outcome, mistakes)));
        }
        submission.explainedBy = explaining.smallestSet();
    } catch (const RunInterrupted&) {
        submission.interrupted = true;
    }
    send(fd, endMessage(submission));
}

// --- The reporting process: starts the workers, gathers what they tell, writes the report. ---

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
    Check(const Options& checkOptions, CasesFile checkCases, Isolation checkIsolation,
          const std::string& checkFolder, std::ostream& report)
        : options(checkOptions), cases(std::move(checkCases)), isolation(checkIsolation),
          folder(checkFolder), out(report)
    {
        result.exercise = options.exercise;
        result.all = options.all;
        result.isolation = isolationName(isolation);
        for (const DialogueCase& dialogueCase : cases.cases) {
            result.planned.push_back(
                {dialogueCase.name, dialogueCase.fixedByExercise, dialogueCase.points});
        }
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
        if (options.format == Format::Text) {
            out << "isolation: " << isolationSummary(isolation, kernelSupport()) << "\n";
            out.flush();
        }
        std::vector<std::string> names;
        for (const DialogueCase& dialogueCase : cases.cases) {
            names.push_back(dialogueCase.name);
        }
        const std::size_t jobs = static_cast<std::size_t>(
            options.jobs > 0 ? options.jobs : sysconf(_SC_NPROCESSORS_ONLN));
        Workers workers(result.submissions.size(), jobs, names, folder,
                        [this](std::size_t index, const std::string& workerFolder, int fd) {
                            checkSubmission(options, cases, index, {isolation, workerFolder}, fd);
                        });
        workers.run([this](std::size_t index, const Message& message) { take(index, message); },
                    [this](std::size_t index, const WorkerEnd& end) { finish(index, end); });
        stopEveryDescendant(-1); // what a worker that died left behind
        for (std::size_t i = 0; i < finished.size(); ++i) {
            if (!finished[i]) { // never started: the check was stopped first
                result.submissions[i].status = SubmissionStatus::NotChecked;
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
    Isolation isolation;
    std::string folder;
    std::ostream& out; // where the report goes, but with --output-dir
    CheckResult result;
    std::vector<bool> finished;
    std::size_t textWrittenUpTo = 0; // submissions whose text is all written
    std::size_t casesWritten = 0;    // cases written of the submission textWrittenUpTo

    void take(std::size_t index, const Message& message)
    {
        SubmissionResult& submission = result.submissions[index];
        if (message.isCase) {
            submission.cases.push_back(message.caseResult);
        } else {
            submission.status = message.end.status;
            submission.message = message.end.message;
            submission.interrupted = message.end.interrupted;
            submission.buildSeconds = message.end.buildSeconds;
            submission.explainedBy = message.end.explainedBy;
        }
        writeTextUpTo(firstUnfinished());
    }

    // A worker has ended: its report counts, or its submission gets a check error and none of
    // its cases counts, whatever it told of them.
    void finish(std::size_t index, const WorkerEnd& end)
    {
        SubmissionResult& submission = result.submissions[index];
        if (end.interrupted) {
            submission.interrupted = true;
            submission.status = SubmissionStatus::Failed;
        } else if (!end.counts) {
            submission.failCheck(end.problem, cases.cases);
        } else {
            submission.settle();
        }
        finished[index] = true;
        writeTextUpTo(firstUnfinished());
    }

    std::size_t firstUnfinished() const
    {
        std::size_t index = 0;
        while (index < finished.size() && finished[index]) {
            ++index;
        }
        return index;
    }

    bool sectioned() const { return result.submissions.size() > 1; }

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
                out << (textWrittenUpTo > 0 ? "\n" : "")
                    << "== " << terminalLine(submission.submission) << "\n";
                headerWritten = true;
            }
            if (submission.status != SubmissionStatus::CheckError) {
                for (; casesWritten < submission.cases.size(); ++casesWritten) {
                    writeCaseText(out, submission.cases[casesWritten], mistakesShown);
                }
            }
            out.flush();
            if (textWrittenUpTo >= end || !finished[textWrittenUpTo]) {
                return;
            }
            writeSubmissionEndText(out, result, submission);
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
                out << "stopped by " << (stoppedBy == SIGINT ? "Ctrl-C" : "a signal") << "\n";
            }
            if (sectioned()) {
                out << "\n";
                writeTableText(out, result);
                out << "\n";
                writeClassSummaryText(out, summarizeClass(result));
            }
            break;
        case Format::Json:
            writeJson(out, result);
            break;
        case Format::Junit:
            writeJunit(out, result);
            break;
        case Format::Csv:
            writeCsv(out, result);
            break;
        case Format::Gradescope:
        case Format::Classroom:
            writeEachSubmission();
            break;
        case Format::Html:
            writeHtml(out, result);
            break;
        }
        out.flush();
    }

    void writeSubmission(std::ostream& report, const SubmissionResult& submission) const
    {
        if (options.format == Format::Gradescope) {
            writeGradescope(report, result, submission, options.suiteVisibility);
        } else {
            writeClassroom(report, result, submission);
        }
    }

    // A format of one submission: the one to the report, or with --output-dir each to a file of
    // its own there, each written whole or not at all.
    void writeEachSubmission()
    {
        if (options.outputDirectory.empty()) {
            writeSubmission(out, result.submissions.front());
            return;
        }
        const std::size_t count = result.submissions.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name =
                reportFileName(i + 1, count, result.submissions[i].submission, ".json");
            try {
                ReportFile file((fs::path(options.outputDirectory) / name).string());
                writeSubmission(file.stream(), result.submissions[i]);
                file.finish();
            } catch (const ReportFileError& error) {
                std::cerr << "run --check: " << error.what() << "\n";
                reportsLost = true;
            }
        }
    }

  public:
    bool reportsLost = false; // a report of --output-dir could not be written
};

// Writes, for each case that the one submission fails, the line that tells a cases file what
// the mistake it was written with gives there: the whole standard output of the run.
int writeGivesLines(const Options& options, const CasesFile& file, const CheckPlace& place,
                    std::ostream& out)
{
    const Compilers compilers = suiteCompilers();
    const PreparedSubmission prepared =
        options.command.empty() ? prepareSubmission(options.submissions.front(), compilers, place)
                                : prepareCommand(options.command, place);
    if (prepared.problem != SubmissionStatus::Passed) {
        std::cerr << "run --check: " << statusName(prepared.problem) << ": " << prepared.message
                  << "\n";
        return 1;
    }
    for (const DialogueCase& dialogueCase : file.cases) {
        const CaseOutcome outcome =
            runDialogueCase(prepared.command, dialogueCase, options.limits, prepared.sandbox);
        if (outcome.passed()) {
            continue;
        }
        out << "# " << dialogueCase.name << " (" << verdictName(outcome.verdict) << ")\n";
        if (outcome.status < 0) {
            // A run that was stopped gives an output that depends on when: no line for it.
            out << "# no gives line: the run did not end by itself\n";
        } else {
            out << "gives " << options.givesMistake << " " << quotedText(outcome.output) << "\n";
        }
    }
    return 0;
}

// The isolation the check runs its programs in: the one asked for, which must be available,
// or the strongest available. Throws UsageError.
Isolation isolationFor(const Options& options)
{
    const KernelSupport& support = kernelSupport();
    if (!options.isolation) {
        return strongestOffered(support);
    }
    if (!isOffered(*options.isolation, support)) {
        throw UsageError(whyNotOffered(*options.isolation, support));
    }
    return *options.isolation;
}

} // namespace

int main(int argc, char** argv)
{
    // No process of the check can be read or traced by a program it runs as the same user:
    // its memory, its descriptors (the workers' report pipes) and its environment are closed
    // to it. Its children inherit this; the programs, which exec, do not.
#ifdef __linux__
    prctl(PR_SET_DUMPABLE, 0);
#endif
    resetInheritedSignals();
    makeTemporaryFolderAbsolute();
    Options options;
    CasesFile cases;
    Isolation isolation = Isolation::None;
    try {
        options = readArguments(std::vector<std::string>(argv + 1, argv + argc));
        cases = casesToRun(options);
        std::error_code error;
        for (const std::string& submission : options.submissions) {
            if (!fs::exists(submission, error)) {
                throw UsageError("there is no file or folder " + submission);
            }
        }
        std::error_code notFolder;
        if (!options.outputDirectory.empty() &&
            !fs::is_directory(options.outputDirectory, notFolder)) {
            throw UsageError("there is no folder " + options.outputDirectory);
        }
        isolation = isolationFor(options);
    } catch (const UsageError& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        if (!options.isolation || std::string(error.what()).rfind("--isolation", 0) != 0) {
            std::cerr << usage;
        }
        return 2;
    } catch (const CasesFileError& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        return 2;
    }
    // A report that cannot be written is said before anything is checked.
    std::unique_ptr<ReportFile> file;
    try {
        if (!options.output.empty()) {
            file = std::make_unique<ReportFile>(options.output);
        }
    } catch (const ReportFileError& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        return reportLost;
    }
    std::ostream& report = file ? file->stream() : std::cout;
    // Whatever a worker leaves behind comes to this process, which stops it at the end.
    becomeSubreaper();
    catchStopSignals();
    int status = 1;
    bool lost = false;
    try {
        // Every scratch folder of the check lies in this one, which only this process removes.
        ScratchFolder checkFolder("", 0711);
        if (options.givesMistake.empty()) {
            Check check(options, std::move(cases), isolation, checkFolder.path(), report);
            status = check.run();
            lost = check.reportsLost;
        } else {
            status = writeGivesLines(options, cases, {isolation, checkFolder.path()}, report);
        }
        if (file) {
            file->finish();
        }
    } catch (const ReportFileError& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        lost = true;
    } catch (const std::exception& error) {
        std::cerr << "run --check: " << error.what() << "\n";
        stopEveryDescendant(-1);
    }
    if (!reportWritten()) {
        std::cerr << "run --check: the report could not be written to standard output\n";
        return reportLost;
    }
    return lost ? reportLost : status;
}
