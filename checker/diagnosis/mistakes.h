#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cases/caseRunner.h"
#include "cases/dialogueCases.h"

// The likely mistake behind a failing case, with a hint for the person who wrote the program.
struct Diagnosis {
    std::string mistake; // an identifier: a known mistake's name, or one of the mistakes of form
    std::string hint;
    bool ofForm = false; // a mistake of form, recognised by rule in every exercise
    // Other known mistakes that give the same output on this case, in the order declared.
    std::vector<std::string> sameOutput;
};

// Names the mistake behind a failing case from its whole output: first a known mistake of the
// exercise whose output on this case is exactly the output (the first declared, the simplest,
// where several are), then the mistakes of form, by rule: an extra line break at the end,
// "\r\n" line ends, a missing or other blank, a number in another format, a prompt held back
// (not flushed), the right output with a non-zero exit status, a crash or an exception, a retry
// message written without end once input has ended, answers on one line read as one. Nothing
// when no mistake fits exactly.
std::optional<Diagnosis> diagnose(const DialogueCase& dialogueCase, const CaseOutcome& outcome,
                                  const std::vector<KnownMistake>& knownMistakes);

// One mistake of a set that explains a submission's failing cases together.
struct ExplainingMistake {
    std::string name; // a known mistake's name, or one of the mistakes of form
    std::string hint;
    bool ofForm = false;
    std::vector<std::string> cases; // the failing cases it explains, in the order run
    // Other mistakes that explain exactly these cases as well, in the order declared.
    std::vector<std::string> sameOutput;
};

// Follows, case by case, which mistakes explain a submission's cases, and names the smallest set
// of them that explains every failing case: each failing case explained by exactly one mistake
// of the set, and every other case passed. A known mistake of substance explains the cases where
// it shows, and may be in a set only when each case where it shows failed with exactly the
// output it gives; a mistake of form explains the failing cases whose output fits its rule. A
// run that was stopped (its output depends on when) counts against no known mistake, and needs
// an explanation only where a rule of form fits it. What a report names for a whole submission.
class MistakeSets {
  public:
    explicit MistakeSets(const std::vector<KnownMistake>& knownMistakes);
    void take(const DialogueCase& dialogueCase, const CaseOutcome& outcome);
    // The smallest set, its mistakes in the order declared (known mistakes first, then those of
    // form), or nothing when no set of a few mistakes explains every failing case, or none failed.
    // Where several sets of the smallest size do, the first in that order is named, and each of
    // its mistakes lists the others that explain exactly its cases.
    std::vector<ExplainingMistake> smallestSet() const;

  private:
    struct Candidate {
        ExplainingMistake mistake;
        bool consistent = true;     // failed with exactly its output wherever it shows
        std::vector<bool> explains; // by case, in the order taken
    };
    std::vector<Candidate> candidates; // the known mistakes in order, then those of form
    std::vector<std::string> caseNames;
    std::vector<bool> needsExplaining; // by case: failed, and ended by itself
};

// The language of a submission, as its hints are said: "c" for a C source (.c), "python" for a
// Python source (.py), and empty for the rest (C++, whose hints the cases file says first).
std::string languageOf(const std::string& submission);

// The known mistakes, each with the hint said for `language` where the cases file gives one
// (hint-c, hint-python): "read it with %lf" is no help to a learner of Python.
std::vector<KnownMistake> withHintsFor(std::vector<KnownMistake> knownMistakes,
                                       const std::string& language);

// The identifiers and hints of the mistakes of form, for the reports' documentation and tests.
std::vector<std::pair<std::string, std::string>> mistakesOfForm();

// The hint of a mistake of form as it holds for every case (without what one case showed, such
// as the last line of standard error).
std::string generalHintOf(const std::string& mistakeOfForm);
