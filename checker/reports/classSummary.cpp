/*
 * Tallies how the class did across the submissions whose cases ran, then prints that tally as
 * text. summarizeClass first creates one CaseSummary per planned case. It then walks each counted
 * submission's explaining mistakes and case results, and counts each mistake at most once per
 * submission through a set that both passes share. Finally it orders the mistakes by how many
 * submissions made them and picks the cases failed on more than half of their runs, which
 * writeClassSummaryText lays out in aligned columns.
 */
#include "reports/classSummary.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "diagnosis/mistakes.h"
#include "reports/reports.h"

namespace {

// Returns the summary with the result's name. A case missing from the plan is appended with zero
// counts, so it appears after the planned ones.
CaseSummary& caseNamed(std::vector<CaseSummary>& cases, const CaseResult& result)
{
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const CaseSummary& summary) {
        return summary.name == result.name;
    });
    if (found != cases.end()) {
        return *found;
    }
    cases.push_back({result.name, result.exercise, result.points, 0, 0});
    return cases.back();
}

// Counts a mistake once for the submission `counted` holds the mistakes of.
void countMistake(std::vector<MistakeSummary>& mistakes, std::set<std::string>& counted,
                  const std::string& name, const std::string& hint)
{
    // insert fails when this submission has already counted the name, so a mistake named behind
    // the whole submission and again behind several of its cases still adds only one.
    if (!counted.insert(name).second) {
        return;
    }
    const auto found =
        std::find_if(mistakes.begin(), mistakes.end(),
                     [&](const MistakeSummary& mistake) { return mistake.name == name; });
    if (found != mistakes.end()) {
        ++found->submissions;
    } else {
        mistakes.push_back({name, hint, 1});
    }
}

std::string plural(int count, const std::string& word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

ClassSummary summarizeClass(const CheckResult& check)
{
    ClassSummary summary;
    summary.submissions = static_cast<int>(check.submissions.size());
    for (const PlannedCase& planned : check.planned) {
        summary.cases.push_back({planned.name, planned.exercise, planned.points, 0, 0});
    }
    for (const SubmissionResult& submission : check.submissions) {
        if (!submission.hasCounts()) {
            continue;
        }
        ++summary.withCases;
        // A fresh set per submission. The whole-submission mistakes go in first, so a case naming
        // the same mistake does not count it again.
        std::set<std::string> counted;
        for (const ExplainingMistake& mistake : submission.explainedBy) {
            countMistake(summary.mistakes, counted, mistake.name,
                         mistake.ofForm ? generalHintOf(mistake.name) : mistake.hint);
        }
        for (const CaseResult& result : submission.cases) {
            CaseSummary& caseSummary = caseNamed(summary.cases, result);
            ++caseSummary.ran;
            caseSummary.passed += result.outcome.passed() ? 1 : 0;
            if (!result.mistake.empty()) {
                countMistake(summary.mistakes, counted, result.mistake,
                             result.mistakeOfForm ? generalHintOf(result.mistake) : result.hint);
            }
        }
    }
    // The sort is stable, so mistakes made by equally many submissions keep the order they were
    // first found in.
    std::stable_sort(summary.mistakes.begin(), summary.mistakes.end(),
                     [](const MistakeSummary& a, const MistakeSummary& b) {
                         return a.submissions > b.submissions;
                     });
    for (const CaseSummary& caseSummary : summary.cases) {
        // Strictly more than half fail. ran 5, passed 2 gives 6 > 5, so the case is listed; ran 4,
        // passed 2 gives 4 > 4, so it is not; a case run by nobody is never listed.
        if (2 * (caseSummary.ran - caseSummary.passed) > caseSummary.ran) {
            summary.mostlyFailed.push_back(caseSummary.name);
        }
    }
    return summary;
}

void writeClassSummaryText(std::ostream& terminal, const ClassSummary& summary)
{
    std::ostringstream out;
    out << "class: " << summary.withCases << " of " << plural(summary.submissions, "submission")
        << " ran their cases\n";
    if (summary.withCases > 0) {
        // The column is as wide as the longest shown name, never narrower than the heading, and is
        // followed by two spaces; widths are byte counts of the names after terminalLine.
        std::size_t width = std::string("case").size();
        for (const CaseSummary& caseSummary : summary.cases) {
            width = std::max(width, terminalLine(caseSummary.name).size());
        }
        out << "case" << std::string(width - 4 + 2, ' ') << "passed by\n";
        for (const CaseSummary& caseSummary : summary.cases) {
            const std::string name = terminalLine(caseSummary.name);
            out << name << std::string(width - name.size() + 2, ' ') << caseSummary.passed << " of "
                << caseSummary.ran << "\n";
        }
    }
    if (!summary.mistakes.empty()) {
        out << "mistakes found:\n";
        for (const MistakeSummary& mistake : summary.mistakes) {
            out << "  " << terminalLine(mistake.name) << ", "
                << plural(mistake.submissions, "submission") << ": " << terminalLine(mistake.hint)
                << "\n";
        }
    }
    if (!summary.mostlyFailed.empty()) {
        out << "failed by most of the class:";
        const char* separator = " ";
        for (const std::string& name : summary.mostlyFailed) {
            out << separator << terminalLine(name);
            separator = ", ";
        }
        out << "\n";
    }
    // The whole summary is built in a string first, then written with one output call.
    terminal << out.str();
}
