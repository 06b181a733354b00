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

// Follows, case by case, which known mistakes of substance explain every case run so far: a
// mistake does when each case where it shows failed with exactly the output it gives, each
// other case passed, and it showed at least once. A run that was stopped (its output depends
// on when) counts neither way. What a report names for a whole submission.
class ConsistentMistakes {
  public:
    explicit ConsistentMistakes(const std::vector<KnownMistake>& knownMistakes);
    void take(const DialogueCase& dialogueCase, const CaseOutcome& outcome);
    // The mistakes that explain every case, in the order declared, when some case failed.
    std::vector<std::string> names() const;

  private:
    std::vector<KnownMistake> mistakes;
    std::vector<bool> explains;
    std::vector<bool> shows; // a failing case gave exactly what the mistake gives there
};

// The identifiers and hints of the mistakes of form, for the reports' documentation and tests.
std::vector<std::pair<std::string, std::string>> mistakesOfForm();

// The hint of a mistake of form as it holds for every case (without what one case showed, such
// as the last line of standard error).
std::string generalHintOf(const std::string& mistakeOfForm);
