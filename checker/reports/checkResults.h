#pragma once

#include <string>
#include <vector>

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"
#include "diagnosis/mistakes.h"

// What became of one submission as a whole, as a word that stays the same in every report.
// CheckError: the worker that checked it did not end well (killed, stopped, a report that
// cannot be read), so that nothing it told counts. NotChecked: the check was stopped before it
// began on this submission.
enum class SubmissionStatus { Passed, Failed, NotBuilt, NotStarted, CheckError, NotChecked };
std::string statusName(SubmissionStatus status); // "passed", "failed", "not-built", ...

// How much of a case's output and standard error is kept for the reports once it has been
// judged, so that a class of flooding programs still fits in a few MB.
constexpr std::size_t keptBytes = 1024;

// One case as it was run on a submission.
struct CaseResult {
    std::string name;
    bool exercise = true;        // false: a choice of this suite
    bool answerByAnswer = false; // the answers were given each after its prompt
    bool outputIsBeginning = false;
    int points = 1;         // what passing it is worth in a score
    std::string input;      // all that the case types
    CaseOutcome outcome;    // its output and errors cut to keptBytes
    std::string difference; // where the output first differs, as the text report shows it
    std::string mistake;    // the likely mistake, or empty
    std::string hint;       // what to do about it
    bool mistakeOfForm = false;
    std::vector<std::string> sameOutput; // other known mistakes giving the same output here

    int score() const { return outcome.passed() ? points : 0; }
};

// The result of a case, its difference worked out on the whole output before the output is
// cut to keptBytes.
CaseResult resultOf(const DialogueCase& dialogueCase, CaseOutcome outcome,
                    const std::vector<KnownMistake>& knownMistakes);

// The lines of a text report that show where `actual` first leaves `expected`, with a short
// excerpt of each and a caret under the difference; empty when it does not (the case failed
// for another reason).
std::string firstDifference(const std::string& expected, const std::string& actual,
                            bool onlyBeginning);

struct Count {
    int passed = 0;
    int total = 0;
};

// Points earned of points to earn.
struct Score {
    int score = 0;
    int maxScore = 0;
};

// The cases of one part of the check, or of both.
enum class Part { Exercise, Suite, Whole };

// One submission: how it went, with the cases run on it in the order of the cases file.
struct SubmissionResult {
    std::string submission; // as given on the command line
    SubmissionStatus status = SubmissionStatus::Passed;
    std::string message;      // the compiler's output, why it could not start, or what became of
                              // the check (a check error); else empty
    double buildSeconds = -1; // how long its compile took; -1 when it was not compiled
    std::vector<CaseResult> cases;
    bool interrupted = false; // the check was stopped before its cases were all run
    // The smallest set of mistakes that explains every case run (see MistakeSets): each failing
    // case explained by exactly one of them, every other case passed. Empty when none does.
    std::vector<ExplainingMistake> explainedBy;

    Count exercise() const;
    Count suite() const;
    // Whether its cases were run and count: not when it was not built, could not start or was
    // never checked, so that no count of "0 of 0" stands for cases that were not run.
    bool hasCounts() const;
    // The one mistake of form behind most of its failing cases (two at least), if there is one:
    // a report says it once for the whole submission.
    const CaseResult* commonMistakeOfForm() const;
    // The status its cases give, once they have all been run.
    void settle();
    // Its check failed with `problem`: none of what its worker told counts; each of `toRun`
    // is a check error.
    void failCheck(const std::string& problem, const std::vector<DialogueCase>& toRun);
};

// A case to be run on every submission, as known before any has run.
struct PlannedCase {
    std::string name;
    bool exercise = true;
    int points = 1;
};

// The whole check: the exercise as given, whether the suite's choices were run, the cases to run
// and each submission in the order given.
struct CheckResult {
    std::string exercise;
    std::string isolation; // the sandbox's level, by name
    bool all = false;
    std::vector<PlannedCase> planned;
    std::vector<SubmissionResult> submissions;
    int stoppedBy = 0; // the signal that stopped the check, or 0

    // The points a submission earned in `part`, of the points of every case of that part to
    // run: a submission not built, not started or stopped early earns nothing for the cases it
    // did not run, and they still count in what it could have earned.
    Score scoreOf(const SubmissionResult& submission, Part part) const;
};
