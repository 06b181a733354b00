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
// What ends a submission's section: why it was not built or could not start, if so, the count
// of cases passed and the score.
void writeSubmissionEndText(std::ostream& out, const CheckResult& check,
                            const SubmissionResult& submission);
// The table of every submission, after their sections.
void writeTableText(std::ostream& out, const CheckResult& check);

void writeJson(std::ostream& out, const CheckResult& check);
void writeJunit(std::ostream& out, const CheckResult& check);
void writeCsv(std::ostream& out, const CheckResult& check);

// The results of one submission as graders read them. Gradescope's results.json: the score, a
// test per case with its points and its text report as output, the suite's cases shown to the
// student as `suiteVisibility` says (hidden, after_due_date, after_published or visible).
void writeGradescope(std::ostream& out, const CheckResult& check,
                     const SubmissionResult& submission, const std::string& suiteVisibility);
// GitHub Classroom's autograding result, for its grading reporter: pass when every case passed,
// fail when one failed, error when the submission was not built, could not start or was not
// checked (then one test, named build, start or check, says why); a test per case with its score.
void writeClassroom(std::ostream& out, const CheckResult& check,
                    const SubmissionResult& submission);

// A text as valid UTF-8: each byte that does not belong to a valid sequence becomes U+FFFD.
std::string validUtf8(const std::string& text);

// A text that a program, a submission's name or a compiler wrote, made safe to show at a
// terminal: valid UTF-8, and every control character (but the line break), C1 control and
// bidirectional override written as an escape (\x1b, \u202e), so that it cannot move the
// cursor, clear the screen or reorder what the report says. Idempotent.
std::string terminalText(const std::string& text);
// The same, for a text shown on one line: its line breaks escaped too.
std::string terminalLine(const std::string& text);
