#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "reports/checkResults.h"

// What a class did, as a whole: which cases it passed, which mistakes it made and how often,
// and which cases most of it fails. Only the submissions whose cases ran count (those not
// built, not started or not checked have no case to count).

// One case, as the class did on it.
struct CaseSummary {
    std::string name;
    bool exercise = true;
    int points = 1;
    int ran = 0;    // the submissions it was run on
    int passed = 0; // of those, the ones that passed it
};

// One mistake found in the class: named behind a whole submission, or behind one of its cases.
struct MistakeSummary {
    std::string name;
    std::string hint;    // as it holds for every case
    int submissions = 0; // how many made it, each counted once
};

struct ClassSummary {
    int submissions = 0;                   // all that were given
    int withCases = 0;                     // those whose cases ran
    std::vector<CaseSummary> cases;        // in the order of the cases file
    std::vector<MistakeSummary> mistakes;  // the most made first, then in the order found
    std::vector<std::string> mostlyFailed; // cases failed by more than half of those that ran them
};

ClassSummary summarizeClass(const CheckResult& check);

// The class summary as the text report ends with it, for several submissions. Every text in it
// passes through terminalText.
void writeClassSummaryText(std::ostream& out, const ClassSummary& summary);
