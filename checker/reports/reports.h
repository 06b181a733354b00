#pragma once

#include <ostream>
#include <set>
#include <string>

#include "reports/checkResults.h"

// The reports of a check. Text is for a person and is written as the check goes: each case's
// lines as soon as it ends, a submission's exercise cases first, then the suite's; every text in
// it passes through terminalText. JSON, JUnit XML and CSV are for machines and are written once, at
// the end; each stays valid whatever the programs wrote (every byte that is not valid UTF-8
// becomes U+FFFD, and what a format cannot hold is escaped).

// A case: "pass  NAME", or "FAIL  NAME: verdict" and the lines that show what went wrong.
// A mistake of form is said once in a submission's section: `mistakesShown` holds those said.
void writeCaseText(std::ostream& out, const CaseResult& result,
                   std::set<std::string>& mistakesShown);
// What ends a submission's section: why it was not built or could not start, if so, and the
// count of cases passed.
void writeSubmissionEndText(std::ostream& out, const SubmissionResult& submission, bool all);
// The table of every submission, after their sections.
void writeTableText(std::ostream& out, const CheckResult& check);

void writeJson(std::ostream& out, const CheckResult& check);
void writeJunit(std::ostream& out, const CheckResult& check);
void writeCsv(std::ostream& out, const CheckResult& check);

// A text as valid UTF-8: each byte that does not belong to a valid sequence becomes U+FFFD.
std::string validUtf8(const std::string& text);

// A text that a program, a submission's name or a compiler wrote, made safe to show at a
// terminal: valid UTF-8, and every control character (but the line break), C1 control and
// bidirectional override written as an escape (\x1b, \u202e), so that it cannot move the
// cursor, clear the screen or reorder what the report says. Idempotent.
std::string terminalText(const std::string& text);
// The same, for a text shown on one line: its line breaks escaped too.
std::string terminalLine(const std::string& text);
