/*
 * Maps each program to a judge, its kind plus a check function or a fixed output, and turns one
 * run into a fault message, empty when none. faultOf applies the checks in a set order: timeout,
 * exit status, standard error, and then the rules of the judge's kind.
 */
#include "runJudge.h"

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"

namespace {

// Demonstrations have a null check and are judged by their fixed output alone; the other kinds
// have a check function and an empty fixed output.
const Judge judges[] = {
    {"rosterdesk", "dialogue", checkRosterdesk, ""},
    {"orchard", "demonstration", nullptr, "-2 1 2 5 6 7 \n\n6\n-2"},
    {"chainlet", "demonstration", nullptr, "123"},
    {"bracketcheck", "demonstration", nullptr, "125"},
    {"cabfare", "one-screen", checkCabfare, ""},
    {"monthname", "one-screen", checkMonthname, ""},
    {"gradeband", "one-screen", checkGradeband, ""},
    {"notechange", "one-screen", checkNotechange, ""},
    {"powerbill", "one-screen", checkPowerbill, ""},
    {"addpair", "one-screen", checkAddpair, ""},
    {"divisorlist", "one-screen", checkDivisorlist, ""},
};

} // namespace

// Linear search; the first judge with that name is returned, and null when there is none.
const Judge* judgeOf(const std::string& program)
{
    for (const Judge& judge : judges) {
        if (judge.program == program) {
            return &judge;
        }
    }
    return nullptr;
}

// What is wrong with one run, or nothing.
std::string faultOf(const Judge& judge, const ProgramRun& run)
{
    if (run.timedOut) {
        return "did not end within the time limit";
    }
    // Any status other than 0 or 1 is a fault, whatever the output.
    if (run.status != 0 && run.status != 1) {
        return "ended with status " + std::to_string(run.status) +
               "; standard error: " + run.errors;
    }
    if (const std::string problem = standardErrorProblem(run.status, run.errors);
        !problem.empty()) {
        return problem + ": " + run.errors;
    }
    if (judge.kind == "demonstration") {
        return run.output == judge.fixedOutput && run.status == 0
                   ? ""
                   : "wrote " + quotedText(run.output);
    }
    const OutputVerdict verdict = judge.check(run.output);
    // A dialogue run must end with status 0, even when its output is well formed.
    if (judge.kind == "dialogue" && run.status != 0) {
        return "ended with status 1";
    }
    // For one-screen programs, well-formed output with a result must come with status 0, and
    // output without one with status 1.
    if (judge.kind == "one-screen" && verdict.wellFormed &&
        verdict.hasResult != (run.status == 0)) {
        return "status " + std::to_string(run.status) + " does not fit the output";
    }
    return verdict.wellFormed ? "" : "wrote " + quotedText(run.output);
}
