/*
 * Turns the cases run on a submission into report records and adds up the results. resultOf
 * diagnoses a failing case and locates its first difference on the full texts, then cuts them to
 * keptBytes. firstDifference draws an excerpt of each text with a caret under the first differing
 * byte. SubmissionResult counts and scores its cases by part, picks one mistake of form common to
 * most failures, settles its final status or marks every case as a check error. CheckResult scores
 * a submission against the planned cases.
 */
#include "reports/checkResults.h"

#include <algorithm>
#include <map>

#include "diagnosis/mistakes.h"

std::string statusName(SubmissionStatus status)
{
    switch (status) {
    case SubmissionStatus::Passed:
        return "passed";
    case SubmissionStatus::Failed:
        return "failed";
    case SubmissionStatus::NotBuilt:
        return "not-built";
    case SubmissionStatus::NotStarted:
        return "not-started";
    case SubmissionStatus::CheckError:
        return "check-error";
    case SubmissionStatus::NotChecked:
        return "not-checked";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

CaseResult resultOf(const DialogueCase& dialogueCase, CaseOutcome outcome,
                    const std::vector<KnownMistake>& knownMistakes)
{
    CaseResult result;
    if (!outcome.passed()) {
        // The diagnosis and the difference must be worked out before the texts are cut below;
        // otherwise they would be judged on truncated output.
        result.difference =
            firstDifference(outcome.expected, outcome.output, dialogueCase.outputIsBeginning);
        if (const std::optional<Diagnosis> diagnosis =
                diagnose(dialogueCase, outcome, knownMistakes)) {
            result.mistake = diagnosis->mistake;
            result.hint = diagnosis->hint;
            result.mistakeOfForm = diagnosis->ofForm;
            result.sameOutput = diagnosis->sameOutput;
        }
    }
    outcome.output.resize(std::min(outcome.output.size(), keptBytes));
    outcome.errors.resize(std::min(outcome.errors.size(), keptBytes));
    // The expected text keeps four times as much as the output and errors.
    outcome.expected.resize(std::min(outcome.expected.size(), 4 * keptBytes));
    result.name = dialogueCase.name;
    result.exercise = dialogueCase.fixedByExercise;
    result.answerByAnswer = dialogueCase.answerByAnswer;
    result.outputIsBeginning = dialogueCase.outputIsBeginning;
    result.points = dialogueCase.points;
    result.input = allInputOf(dialogueCase);
    result.outcome = outcome;
    return result;
}

namespace {

constexpr std::size_t excerptReach = 20;

std::size_t excerptStart(std::size_t at)
{
    // Starts excerptReach bytes before the difference, or at 0 near the start.
    return at > excerptReach ? at - excerptReach : 0;
}

// Up to excerptReach bytes of `text` on either side of `at`, quoted.
std::string excerpt(const std::string& text, std::size_t at)
{
    const std::size_t from = excerptStart(at);
    // Shows 2 * excerptReach bytes from `from`: a difference at 50 shows bytes 30 to 69. "..."
    // marks either end where text was cut off.
    const std::string shown = text.substr(std::min(from, text.size()), 2 * excerptReach);
    return (from > 0 ? "..." : "") + quotedText(shown) +
           (from + shown.size() < text.size() ? "..." : "");
}

// A caret under the byte at `at` of an excerpt (both excerpts agree up to there).
std::string caretUnder(const std::string& text, std::size_t at)
{
    const std::size_t from = excerptStart(at);
    // The column is measured on the quoted bytes before `at` rather than on raw bytes, so it
    // follows whatever quotedText writes. At 5 with plain text, `"abcde"` has length 7, giving
    // column 6, which is where byte 5 stands after the opening quote. The 3 accounts for a leading
    // "...".
    const std::string before = quotedText(text.substr(from, at - from));
    const std::size_t column = (from > 0 ? 3 : 0) + before.size() - 1; // less the closing quote
    return std::string(column, ' ') + "^";
}

Count countOf(const std::vector<CaseResult>& cases, bool exercise)
{
    Count count;
    for (const CaseResult& result : cases) {
        // `exercise` true counts the exercise's cases, false the suite's choices.
        if (result.exercise == exercise) {
            ++count.total;
            count.passed += result.outcome.passed() ? 1 : 0;
        }
    }
    return count;
}

} // namespace

std::string firstDifference(const std::string& expected, const std::string& actual,
                            bool onlyBeginning)
{
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
    // Nothing is shown when all of the expected text matched and the actual text also ended, or
    // only a beginning is required: "ab" against "abc" is empty only with onlyBeginning.
    // Otherwise, "abc" against "abd" reports byte 2.
    if (at == expected.size() && (at == actual.size() || onlyBeginning)) {
        return "";
    }
    // The 11 blanks before the caret match the width of "  expected ", so the caret lines up with
    // the excerpt.
    return "first difference at byte " + std::to_string(at) + ":\n" + "  expected " +
           excerpt(expected, at) + "\n" + "  actual   " + excerpt(actual, at) + "\n" +
           "           " + caretUnder(expected, at) + "\n";
}

Count SubmissionResult::exercise() const
{
    return countOf(cases, true);
}

Count SubmissionResult::suite() const
{
    return countOf(cases, false);
}

bool SubmissionResult::hasCounts() const
{
    return status != SubmissionStatus::NotBuilt && status != SubmissionStatus::NotStarted &&
           status != SubmissionStatus::NotChecked;
}

const CaseResult* SubmissionResult::commonMistakeOfForm() const
{
    std::map<std::string, int> counts;
    int failing = 0;
    const CaseResult* common = nullptr;
    for (const CaseResult& result : cases) {
        if (result.outcome.passed()) {
            continue;
        }
        ++failing;
        // Keeps the latest result whose mistake of form has reached two and a majority of the
        // failures so far. The return checks the majority again against all failures, so a mistake
        // that led early but was later outnumbered is dropped. With 5 failing and 3 of one rule, 6
        // > 5 holds.
        if (result.mistakeOfForm && ++counts[result.mistake] >= 2 &&
            2 * counts[result.mistake] > failing) {
            common = &result;
        }
    }
    return common != nullptr && 2 * counts[common->mistake] > failing ? common : nullptr;
}

void SubmissionResult::settle()
{
    // Only a Passed status can change; a submission that was not built or failed to start keeps
    // its status.
    if (status != SubmissionStatus::Passed) {
        return;
    }
    for (const CaseResult& result : cases) {
        if (!result.outcome.passed()) {
            status = SubmissionStatus::Failed;
        }
    }
    // A stopped check fails the submission even when every case it ran passed.
    if (interrupted) {
        status = SubmissionStatus::Failed;
    }
}

void SubmissionResult::failCheck(const std::string& problem, const std::vector<DialogueCase>& toRun)
{
    status = SubmissionStatus::CheckError;
    message = problem;
    interrupted = false;
    explainedBy.clear();
    cases.clear();
    for (const DialogueCase& dialogueCase : toRun) {
        CaseOutcome outcome;
        outcome.verdict = Verdict::CheckError;
        outcome.problem = "not judged: " + problem;
        // No known mistakes are passed, so none is named for these cases.
        cases.push_back(resultOf(dialogueCase, outcome, {}));
    }
}

Score CheckResult::scoreOf(const SubmissionResult& submission, Part part) const
{
    // Whole takes every case; otherwise a case belongs to the part when its exercise flag equals
    // whether the part is Exercise.
    const auto inPart = [part](bool ofExercise) {
        return part == Part::Whole || ofExercise == (part == Part::Exercise);
    };
    Score score;
    // The maximum comes from the planned cases and the score from the cases run, so cases that
    // were not run still count toward the maximum.
    for (const PlannedCase& toRun : planned) {
        score.maxScore += inPart(toRun.exercise) ? toRun.points : 0;
    }
    for (const CaseResult& result : submission.cases) {
        score.score += inPart(result.exercise) ? result.score() : 0;
    }
    return score;
}
