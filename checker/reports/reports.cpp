/*
 * Writes a CheckResult in several forms: the text report's per-case and per-submission lines and
 * its summary table, a JSON document, JUnit XML, CSV, and per-submission Gradescope and Classroom
 * JSON. The escaping helpers jsonString, xmlText, csvField and terminalText all begin with
 * validUtf8, which swaps each byte that starts no valid UTF-8 sequence for U+FFFD, before applying
 * their own rules. The text writers build their lines in a string stream and pass the whole
 * through terminalText at once. The Gradescope and Classroom writers reuse those lines as their
 * messages. Submission scores come from CheckResult::scoreOf and case scores from
 * CaseResult::score.
 */
#include "reports/reports.h"

#include "diagnosis/mistakes.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

// How much of a long text the text report shows.
constexpr std::size_t shownBytes = 400;

// The length of the valid UTF-8 sequence that starts at `at`, or 0.
std::size_t validSequence(const std::string& text, std::size_t at)
{
    // Follows the standard UTF-8 rules: the lead byte fixes the length and the smallest code point
    // allowed, so overlong forms, surrogates and values past U+10FFFF give 0. For example, E0 80
    // 80 decodes to 0, which is below 0x800, and ED A0 80 decodes to 0xD800, a surrogate. Callers
    // pass an at below the text's size.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned int codePoint = 0;
    unsigned int smallest = 0;
    // 0xC0 and 0xC1 are left out because they can only start an overlong two-byte form, and 0xF5
    // and up because they can only start code points past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, e.g. a lone C3 as the last byte.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Each continuation byte must have the form 10xxxxxx; its low six bits are shifted into
        // the code point.
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD

// Lower-case hex, zero-padded to digits: (27, 2) gives 1b and (0x202e, 4) gives 202e.
std::string hexCode(unsigned int value, int digits)
{
    std::ostringstream text;
    text << std::hex << std::setw(digits) << std::setfill('0') << value;
    return text.str();
}

std::string jsonString(const std::string& raw)
{
    const std::string text = validUtf8(raw);
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (byte < 0x20) {
            quoted += "\\u" + hexCode(byte, 4);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// An empty text is written as null, so a reader cannot tell an empty message from none.
std::string jsonOrNull(const std::string& text)
{
    return text.empty() ? "null" : jsonString(text);
}

// One part's counts and score as a JSON object, e.g. {"passed": 3, "total": 4, "score": 6,
// "max_score": 8}.
std::string jsonCount(const Count& count, const Score& score)
{
    return "{\"passed\": " + std::to_string(count.passed) +
           ", \"total\": " + std::to_string(count.total) +
           ", \"score\": " + std::to_string(score.score) +
           ", \"max_score\": " + std::to_string(score.maxScore) + "}";
}

// A text for XML, in an attribute or between tags: characters that XML 1.0 cannot hold at
// all (control characters, U+FFFE and U+FFFF) become U+FFFD.
std::string xmlText(const std::string& raw, bool inAttribute)
{
    const std::string text = validUtf8(raw);
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '"') {
            escaped += "&quot;";
        } else if (c == '\'') {
            escaped += "&apos;";
        } else if (c == '\n' || c == '\t' || c == '\r') {
            escaped += inAttribute ? "&#" + std::to_string(byte) + ";" : std::string(1, c);
        } else if (byte < 0x20) {
            escaped += replacement;
        } else if (byte == 0xEF && text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xBE ||
                    static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
            escaped += replacement;
            i += 2;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string csvField(const std::string& raw)
{
    const std::string text = validUtf8(raw);
    // A field is quoted only when it holds a comma, a quote, CR or LF, and inside quotes each
    // quote is doubled, so a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string secondsText(double seconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << seconds;
    return text.str();
}

// A text of `size` bytes in all, of which `text` was kept, quoted; a long one is cut short and
// its size said.
std::string shownText(const std::string& text, std::size_t size)
{
    const std::string quoted = quotedText(text.substr(0, shownBytes));
    if (size <= shownBytes) {
        return quoted;
    }
    return quoted + "... (" + std::to_string(size) + " bytes in all)";
}

std::string indented(const std::string& lines, const std::string& indent)
{
    // getline drops each line's break and one is added back, so a last line without a break gets
    // one and an empty text gives an empty result.
    std::istringstream text(lines);
    std::string line;
    std::string result;
    while (std::getline(text, line)) {
        result += indent + line + "\n";
    }
    return result;
}

// The lines under "FAIL  NAME": what happened, the input, the outputs and their difference.
std::string failureText(const CaseResult& result)
{
    const CaseOutcome& outcome = result.outcome;
    std::ostringstream out;
    // The problem is always the first line: writeCaseLines inserts the likely mistake right after
    // the first line break.
    out << outcome.problem << "\n";
    if (result.answerByAnswer) {
        out << "answers:  " << shownText(result.input, result.input.size())
            << " (each after its prompt)\n";
    } else {
        out << "input:    " << shownText(result.input, result.input.size()) << "\n";
    }
    // The expected output is measured by its own size; the actual output and standard error are
    // measured by their recorded sizes, which can exceed what was kept.
    out << "expected: " << shownText(outcome.expected, outcome.expected.size())
        << (result.outputIsBeginning ? " and then anything" : "") << "\n"
        << "actual:   " << shownText(outcome.output, outcome.outputSize) << "\n"
        << result.difference;
    if (outcome.errorsSize > 0) {
        out << "standard error: " << shownText(outcome.errors, outcome.errorsSize) << "\n";
    }
    return out.str();
}

std::string namesText(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Joins with commas and a final "and": {a} gives a, {a, b} gives a and b, {a, b, c} gives
        // a, b and c.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

std::string likelyMistake(const CaseResult& result)
{
    // The verb agrees with the count: one other mistake gives, several give.
    const std::string others = result.sameOutput.empty()
                                   ? ""
                                   : "; " + namesText(result.sameOutput) + " give" +
                                         (result.sameOutput.size() == 1 ? "s" : "") +
                                         " the same output here";
    return "likely mistake: " + result.hint + " (" + result.mistake + others + ")";
}

std::string countText(const Count& count)
{
    return std::to_string(count.passed) + " of " + std::to_string(count.total);
}

std::string scoreText(const Score& score)
{
    return std::to_string(score.score) + " of " + std::to_string(score.maxScore);
}

// Why a submission has no cases that count, as its report says it: "not built", "could not
// start", "check error".
std::string problemHeading(SubmissionStatus status)
{
    switch (status) {
    case SubmissionStatus::NotBuilt:
        return "not built";
    case SubmissionStatus::CheckError:
        return "check error";
    // Every other status, NotStarted included, is worded as could not start. Callers pass only
    // NotBuilt, NotStarted or CheckError.
    default:
        return "could not start";
    }
}

std::string statusText(const SubmissionResult& submission)
{
    std::string text = statusName(submission.status);
    // Every hyphen of the status name becomes a space, and an interrupted submission gets
    // (stopped) after it.
    std::replace(text.begin(), text.end(), '-', ' ');
    return submission.interrupted ? text + " (stopped)" : text;
}

// The one mistake behind a whole submission: the mistake that explains every failing case alone
// (the first declared, where the cases cannot tell several apart), else a mistake of form behind
// most of its failing cases. None when several explain them together.
KnownMistake submissionMistake(const SubmissionResult& submission)
{
    if (submission.explainedBy.size() == 1) {
        return {submission.explainedBy.front().name, submission.explainedBy.front().hint};
    }
    // Several mistakes together give an empty KnownMistake, which writeJson writes as a null
    // mistake and hint.
    if (!submission.explainedBy.empty()) {
        return {};
    }
    if (const CaseResult* common = submission.commonMistakeOfForm()) {
        return {common->mistake, generalHintOf(common->mistake)};
    }
    return {};
}

// The other mistakes that explain every failing case as well as the one named.
std::vector<std::string> alsoExplaining(const SubmissionResult& submission)
{
    // Only a single explaining mistake can have others that match it; for none or several the list
    // is empty.
    return submission.explainedBy.size() == 1 ? submission.explainedBy.front().sameOutput
                                              : std::vector<std::string>{};
}

// " (NAME; OTHERS give the same outputs in WHERE)"
std::string namedWithOthers(const ExplainingMistake& mistake, const std::string& where)
{
    std::string text = " (" + mistake.name;
    if (!mistake.sameOutput.empty()) {
        text += "; " + namesText(mistake.sameOutput) +
                (mistake.sameOutput.size() == 1 ? " gives" : " give") + " the same outputs in " +
                where;
    }
    return text + ")";
}

// The lines that name the mistakes behind a whole submission.
void writeMistakesBehind(std::ostream& out, const SubmissionResult& submission)
{
    const std::vector<ExplainingMistake>& set = submission.explainedBy;
    // Three forms: one mistake behind all cases; a set, each mistake with its cases; or, when
    // there is no set, the common mistake of form with how many failing cases it is behind.
    if (set.size() == 1) {
        const ExplainingMistake& mistake = set.front();
        out << (mistake.ofForm ? "behind every failing case" : "behind every case")
            << ": likely mistake: " << mistake.hint << namedWithOthers(mistake, "every case")
            << "\n";
    } else if (!set.empty()) {
        out << "behind the failing cases, " << set.size() << " mistakes at once:\n";
        for (const ExplainingMistake& mistake : set) {
            out << "  behind " << namesText(mistake.cases) << ": likely mistake: " << mistake.hint
                << namedWithOthers(mistake, "these cases") << "\n";
        }
    } else if (const CaseResult* common = submission.commonMistakeOfForm()) {
        // failing counts every case not passed, and behind counts every case naming the common
        // mistake. With 5 failing and 3 behind, the line reads behind 3 of 5 failing cases; when
        // the two are equal, it reads behind every failing case.
        int failing = 0;
        int behind = 0;
        for (const CaseResult& result : submission.cases) {
            failing += result.outcome.passed() ? 0 : 1;
            behind += result.mistake == common->mistake ? 1 : 0;
        }
        out << "behind "
            << (behind == failing ? "every"
                                  : std::to_string(behind) + " of " + std::to_string(failing))
            << " failing case" << (behind == failing ? ": " : "s: ")
            << "likely mistake: " << generalHintOf(common->mistake) << " (" << common->mistake
            << ")\n";
    }
}

std::string jsonNames(const std::vector<std::string>& names)
{
    std::string list = "[";
    for (const std::string& name : names) {
        // Elements are separated by a comma and a space; an empty list gives [].
        list += (list.size() > 1 ? ", " : "") + jsonString(name);
    }
    return list + "]";
}

// The set of mistakes behind a submission, each with the cases it explains.
std::string jsonMistakes(const std::vector<ExplainingMistake>& set)
{
    std::string list = "[";
    for (const ExplainingMistake& mistake : set) {
        // The same set that writeMistakesBehind prints, so the JSON report names every mistake of
        // a set even where its top-level mistake field is null.
        list += (list.size() > 1 ? ", " : "") + std::string("{\"mistake\": ") +
                jsonString(mistake.name) + ", \"hint\": " + jsonString(mistake.hint) +
                ", \"of_form\": " + (mistake.ofForm ? "true" : "false") +
                ", \"cases\": " + jsonNames(mistake.cases) +
                ", \"same_outputs\": " + jsonNames(mistake.sameOutput) + "}";
    }
    return list + "]";
}

bool hasProblem(const SubmissionResult& submission)
{
    // The statuses whose message the text report shows under a heading and that JUnit counts as an
    // error; NotChecked is not among them.
    return submission.status == SubmissionStatus::NotBuilt ||
           submission.status == SubmissionStatus::NotStarted ||
           submission.status == SubmissionStatus::CheckError;
}

// Whether a submission has a score: every one but those the check never began on.
bool isScored(const SubmissionResult& submission)
{
    // Only a submission the check never began on is left unscored and shown as - or null.
    return submission.status != SubmissionStatus::NotChecked;
}

} // namespace

std::string terminalText(const std::string& raw)
{
    // Running validUtf8 first keeps length above 0 in the loop below: every position then starts a
    // valid sequence, so at always advances.
    const std::string text = validUtf8(raw);
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = validSequence(text, at);
        // The code point of a two- or three-byte sequence: C1 controls and the bidirectional
        // embeddings, overrides and isolates.
        unsigned int code = byte;
        // Four-byte characters keep code equal to their lead byte, 0xF0 to 0xF4, which matches no
        // range below, so they are copied as they are.
        if (length == 2) {
            code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu);
        } else if (length == 3) {
            code = ((byte & 0x0Fu) << 12) |
                   ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
        }
        // A C0 control other than the newline, tab included, or DEL becomes \x and two hex digits:
        // ESC gives \x1b.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            shown += "\\x" + hexCode(byte, 2);
        } else if ((code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
                   (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F) {
            shown += "\\u" + hexCode(code, 4);
        } else {
            shown.append(text, at, length);
        }
        at += length;
    }
    return shown;
}

std::string terminalLine(const std::string& text)
{
    std::string line = terminalText(text);
    // After a replace, at points at the backslash of \x0a, which holds no newline, so the search
    // carries on past it: a, newline, b becomes a\x0ab on one line.
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at)) {
        line.replace(at, 1, "\\x0a");
    }
    return line;
}

std::string validUtf8(const std::string& text)
{
    std::string valid;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = validSequence(text, at);
        // Each byte that starts no valid sequence becomes one U+FFFD and the scan moves on by one
        // byte, so C3 41 becomes U+FFFD followed by A.
        if (length == 0) {
            valid += replacement;
            ++at;
        } else {
            valid.append(text, at, length);
            at += length;
        }
    }
    return valid;
}

namespace {

void writeCaseLines(std::ostream& out, const CaseResult& result,
                    std::set<std::string>& mistakesShown)
{
    const CaseOutcome& outcome = result.outcome;
    // The case's first line: pass or FAIL padded to six columns, the name, a mark for a suite case
    // and, for a failure, the verdict's text.
    out << (outcome.passed() ? "pass  " : "FAIL  ") << result.name
        << (result.exercise ? "" : "  (suite's choice)")
        << (outcome.passed() ? "" : ": " + verdictText(outcome.verdict)) << "\n";
    if (outcome.passed()) {
        return;
    }
    std::string text = failureText(result);
    // A mistake of form is spelled out only the first time the caller's set sees it; any other
    // mistake is spelled out with every case. It goes right after the problem line.
    if (!result.mistake.empty() &&
        (!result.mistakeOfForm || mistakesShown.insert(result.mistake).second)) {
        text.insert(text.find('\n') + 1, likelyMistake(result) + "\n");
    }
    // Six spaces put the failure's lines under the case name, past pass or FAIL and their padding.
    out << indented(text, "      ");
}

void writeSubmissionEndLines(std::ostream& out, const CheckResult& check,
                             const SubmissionResult& submission)
{
    const bool all = check.all;
    if (hasProblem(submission)) {
        const std::string& message = submission.message;
        const std::size_t lineBreak = message.find('\n');
        // A message of one line, with or without a final break, goes on the heading's line, where
        // substr with npos takes the whole message. A longer message goes below the heading,
        // indented.
        if (lineBreak == std::string::npos || lineBreak + 1 == message.size()) {
            out << problemHeading(submission.status) << ": " << message.substr(0, lineBreak)
                << "\n";
        } else {
            out << problemHeading(submission.status) << ":\n" << indented(message, "      ");
        }
    }
    if (submission.interrupted) {
        out << "stopped before its cases were all run\n";
    }
    writeMistakesBehind(out, submission);
    // A submission never checked gets a note instead of a score. One with counts gets its exercise
    // and suite counts with its score, and any other gets only its score.
    if (submission.status == SubmissionStatus::NotChecked) {
        out << "not checked: the check was stopped first\n";
    } else if (submission.hasCounts()) {
        out << "exercise: " << countText(submission.exercise()) << " cases passed; "
            << (all ? "suite's choices: " + countText(submission.suite()) + " cases passed"
                    : std::string("suite's choices: not run (--all adds them)"))
            << "; score: " << scoreText(check.scoreOf(submission, Part::Whole)) << " points\n";
    } else {
        out << "score: " << scoreText(check.scoreOf(submission, Part::Whole)) << " points\n";
    }
}

} // namespace

// The caller's set carries across calls, so a submission's repeated mistake of form is explained
// once. Every line, names and program output included, goes through terminalText.
void writeCaseText(std::ostream& terminal, const CaseResult& result,
                   std::set<std::string>& mistakesShown)
{
    std::ostringstream out;
    writeCaseLines(out, result, mistakesShown);
    terminal << terminalText(out.str());
}

// Buffered and escaped the same way as writeCaseText.
void writeSubmissionEndText(std::ostream& terminal, const CheckResult& check,
                            const SubmissionResult& submission)
{
    std::ostringstream out;
    writeSubmissionEndLines(out, check, submission);
    terminal << terminalText(out.str());
}

// A fixed-width table of every submission, with a dash where a figure does not apply.
void writeTableText(std::ostream& out, const CheckResult& check)
{
    std::vector<std::vector<std::string>> rows = {
        {"submission", "score", "exercise", "suite", "status"}};
    for (const SubmissionResult& submission : check.submissions) {
        const bool counts = submission.hasCounts();
        rows.push_back(
            {terminalLine(submission.submission),
             isScored(submission) ? scoreText(check.scoreOf(submission, Part::Whole)) : "-",
             counts ? countText(submission.exercise()) : "-",
             counts && check.all ? countText(submission.suite()) : "-", statusText(submission)});
    }
    // Widths are byte counts of the cells, columns are two spaces apart, and the last column is
    // not padded.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) {
                line += std::string(widths[column] - row[column].size() + 2, ' ');
            }
        }
        out << line << "\n";
    }
}

namespace {

// A submission's score or its maximum in JSON: null for one the check never began on.
std::string jsonScore(const CheckResult& check, const SubmissionResult& submission,
                      int Score::*which)
{
    return isScored(submission) ? std::to_string(check.scoreOf(submission, Part::Whole).*which)
                                : "null";
}

} // namespace

void writeJson(std::ostream& out, const CheckResult& check)
{
    out << "{\n  \"version\": 1,\n  \"exercise\": " << jsonString(check.exercise)
        << ",\n  \"isolation\": " << jsonString(check.isolation)
        << ",\n  \"interrupted\": " << (check.stoppedBy != 0 ? "true" : "false")
        << ",\n  \"submissions\": [";
    // Each submission object is preceded by a separator that starts as a line break and becomes a
    // comma and line break after the first.
    const char* submissionSeparator = "\n";
    for (const SubmissionResult& submission : check.submissions) {
        // The top-level mistake, hint and same_outputs describe a single explaining mistake or a
        // common mistake of form; mistakes lists the whole explaining set.
        out << submissionSeparator
            << "    {\n      \"submission\": " << jsonString(submission.submission)
            << ",\n      \"status\": " << jsonString(statusName(submission.status))
            << ",\n      \"message\": " << jsonOrNull(submission.message)
            << ",\n      \"score\": " << jsonScore(check, submission, &Score::score)
            << ",\n      \"max_score\": " << jsonScore(check, submission, &Score::maxScore)
            << ",\n      \"build_seconds\": "
            << (submission.buildSeconds >= 0 ? secondsText(submission.buildSeconds) : "null")
            << ",\n      \"exercise\": "
            << (submission.hasCounts()
                    ? jsonCount(submission.exercise(), check.scoreOf(submission, Part::Exercise))
                    : "null")
            << ",\n      \"suite\": "
            << (submission.hasCounts() && check.all
                    ? jsonCount(submission.suite(), check.scoreOf(submission, Part::Suite))
                    : "null")
            << ",\n      \"mistake\": " << jsonOrNull(submissionMistake(submission).name)
            << ",\n      \"hint\": " << jsonOrNull(submissionMistake(submission).hint)
            << ",\n      \"same_outputs\": " << jsonNames(alsoExplaining(submission))
            << ",\n      \"mistakes\": " << jsonMistakes(submission.explainedBy)
            << ",\n      \"cases\": [";
        const char* caseSeparator = "\n";
        for (const CaseResult& result : submission.cases) {
            const CaseOutcome& outcome = result.outcome;
            out << caseSeparator << "        {\"name\": " << jsonString(result.name)
                << ", \"kind\": " << (result.exercise ? "\"exercise\"" : "\"suite\"")
                << ", \"verdict\": " << jsonString(verdictName(outcome.verdict))
                << ", \"score\": " << result.score() << ", \"max_score\": " << result.points
                << ", \"message\": " << jsonOrNull(outcome.problem)
                << ", \"mistake\": " << jsonOrNull(result.mistake)
                << ", \"hint\": " << jsonOrNull(result.hint)
                << ", \"same_output\": " << jsonNames(result.sameOutput)
                << ", \"input\": " << jsonString(result.input)
                << ", \"expected\": " << jsonString(outcome.expected)
                << ", \"actual\": " << jsonString(outcome.output)
                << ", \"actual_bytes\": " << outcome.outputSize
                << ", \"standard_error\": " << jsonString(outcome.errors) << ", \"exit_status\": "
                << (outcome.status >= 0 ? std::to_string(outcome.status) : "null")
                << ", \"seconds\": " << secondsText(outcome.seconds) << "}";
            caseSeparator = ",\n";
        }
        // With no cases the bracket closes right after the opening one, giving []; otherwise it
        // goes on its own indented line.
        out << (submission.cases.empty() ? "]" : "\n      ]") << "\n    }";
        submissionSeparator = ",\n";
    }
    out << (check.submissions.empty() ? "]" : "\n  ]") << "\n}\n";
}

namespace {

// A submission's totals as JUnit counts them, over its test cases: the build or start, the
// check's own, and each case.
struct JunitTotals {
    std::size_t tests = 0;
    int failures = 0;
    int errors = 0;
    int skipped = 0;
    double seconds = 0;

    // Sums another submission's totals into these, for the testsuites element.
    void add(const JunitTotals& other)
    {
        tests += other.tests;
        failures += other.failures;
        errors += other.errors;
        skipped += other.skipped;
        seconds += other.seconds;
    }
};

// Whether a submission's build is a test case of its own: it was compiled, or was to be.
bool hasBuildCase(const SubmissionResult& submission)
{
    // A negative buildSeconds is treated as no build; a NotBuilt submission still gets its build
    // case.
    return submission.buildSeconds >= 0 || submission.status == SubmissionStatus::NotBuilt;
}

// The test case that says why a submission has no cases that count, or nothing.
std::string problemCaseName(SubmissionStatus status)
{
    // The problem case's name is build, start or check, or empty when the submission's cases count
    // on their own.
    switch (status) {
    case SubmissionStatus::NotBuilt:
        return "build";
    case SubmissionStatus::NotStarted:
        return "start";
    case SubmissionStatus::CheckError:
    case SubmissionStatus::NotChecked:
        return "check";
    default:
        return "";
    }
}

JunitTotals junitTotals(const SubmissionResult& submission)
{
    JunitTotals totals;
    totals.seconds = std::max(submission.buildSeconds, 0.0);
    const bool buildPassed =
        hasBuildCase(submission) && submission.status != SubmissionStatus::NotBuilt;
    // tests counts each case, a passed build and the problem case. A NotBuilt submission with no
    // cases gives 0 + 0 + 1 = 1 test with 1 error, while one built with 5 cases and no problem
    // gives 5 + 1 + 0 = 6.
    totals.tests = submission.cases.size() + (buildPassed ? 1 : 0) +
                   (problemCaseName(submission.status).empty() ? 0 : 1);
    // errors holds 1 for NotBuilt, NotStarted or CheckError, plus one for each case the check
    // itself failed; NotChecked counts as skipped instead.
    totals.errors = hasProblem(submission) ? 1 : 0;
    totals.skipped = submission.status == SubmissionStatus::NotChecked ? 1 : 0;
    for (const CaseResult& result : submission.cases) {
        const Verdict verdict = result.outcome.verdict;
        totals.errors += verdict == Verdict::CheckError ? 1 : 0;
        // A case with a CheckError verdict counts as an error only, never also as a failure.
        totals.failures += result.outcome.passed() || verdict == Verdict::CheckError ? 0 : 1;
        totals.seconds += result.outcome.seconds;
    }
    return totals;
}

std::string junitCounts(const JunitTotals& totals)
{
    return "tests=\"" + std::to_string(totals.tests) + "\" failures=\"" +
           std::to_string(totals.failures) + "\" errors=\"" + std::to_string(totals.errors) +
           "\" skipped=\"" + std::to_string(totals.skipped) + "\" time=\"" +
           secondsText(totals.seconds) + "\"";
}

std::string junitProperty(const std::string& name, int value)
{
    // The name is written as it is; only fixed names are passed here.
    return "<property name=\"" + name + "\" value=\"" + std::to_string(value) + "\"/>";
}

// A submission's score, and each part's, as properties of its test suite.
void writeJunitScores(std::ostream& out, const CheckResult& check,
                      const SubmissionResult& submission)
{
    // A submission never begun gets no properties element at all.
    if (!isScored(submission)) {
        return;
    }
    out << "    <properties>\n";
    const auto write = [&](const std::string& prefix, Part part) {
        const Score score = check.scoreOf(submission, part);
        out << "      " << junitProperty(prefix + "score", score.score) << "\n      "
            << junitProperty(prefix + "max_score", score.maxScore) << "\n";
    };
    write("", Part::Whole);
    // Part scores appear only where the counts exist, and the suite's only with --all.
    if (submission.hasCounts()) {
        write("exercise_", Part::Exercise);
    }
    if (submission.hasCounts() && check.all) {
        write("suite_", Part::Suite);
    }
    out << "    </properties>\n";
}

// The test cases that stand for the submission as a whole: its build (with its time), why it
// did not build or start, a check error, or a check never begun.
void writeJunitSubmissionCases(std::ostream& out, const SubmissionResult& submission,
                               const std::string& className)
{
    const std::string problem = problemCaseName(submission.status);
    // A build that succeeded is a passing case with its time; when the build is the problem, the
    // failing build case below stands for it instead.
    if (hasBuildCase(submission) && problem != "build") {
        out << "    <testcase classname=\"" << className << "\" name=\"build\" time=\""
            << secondsText(submission.buildSeconds) << "\"/>\n";
    }
    if (problem.empty()) {
        return;
    }
    // Only the build problem has a time of its own; a start or check problem takes 0.
    const std::string seconds =
        problem == "build" ? secondsText(std::max(submission.buildSeconds, 0.0)) : "0";
    out << "    <testcase classname=\"" << className << "\" name=\"" << problem << "\" time=\""
        << seconds << "\">\n";
    if (submission.status == SubmissionStatus::NotChecked) {
        out << "      <skipped message=\"not checked: the check was stopped first\"/>\n";
    } else {
        // The heading and the status name are fixed words, written as they are; the message is
        // escaped as element text.
        out << "      <error message=\"" << problemHeading(submission.status) << "\" type=\""
            << statusName(submission.status) << "\">" << xmlText(submission.message, false)
            << "</error>\n";
    }
    out << "    </testcase>\n";
}

void writeJunitCase(std::ostream& out, const CaseResult& result, const std::string& className)
{
    const CaseOutcome& outcome = result.outcome;
    // className comes already escaped from writeJunit.
    out << "    <testcase classname=\"" << className << "\" name=\"" << xmlText(result.name, true)
        << "\" time=\"" << secondsText(outcome.seconds) << "\">\n      <properties>"
        << junitProperty("score", result.score()) << junitProperty("max_score", result.points)
        << "</properties>\n";
    if (!outcome.passed()) {
        // A case the check itself failed on is an error of the check, not of the submission.
        const std::string element = outcome.verdict == Verdict::CheckError ? "error" : "failure";
        // likely begins with a separator. The message attribute keeps it after the problem, while
        // the element text drops it through substr(2) and puts the mistake on its own last line.
        const std::string likely = result.mistake.empty() ? "" : "; " + likelyMistake(result);
        out << "      <" << element << " message=\""
            << xmlText(verdictText(outcome.verdict) + ": " + outcome.problem + likely, true)
            << "\" type=\"" << verdictName(outcome.verdict) << "\">"
            << xmlText(failureText(result) + (likely.empty() ? "" : likely.substr(2) + "\n"), false)
            << "</" << element << ">\n";
    }
    out << "    </testcase>\n";
}

} // namespace

void writeJunit(std::ostream& out, const CheckResult& check)
{
    // The root's totals go in its opening tag, so they are summed over every submission before
    // anything is written; each suite's totals are computed again below.
    JunitTotals all;
    for (const SubmissionResult& submission : check.submissions) {
        all.add(junitTotals(submission));
    }
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"" << xmlText(check.exercise, true) << "\" " << junitCounts(all)
        << ">\n";
    for (const SubmissionResult& submission : check.submissions) {
        // Each submission a class of its own, so that views grouping by class keep them apart.
        const std::string className = xmlText(check.exercise + "." + submission.submission, true);
        out << "  <testsuite name=\"" << xmlText(submission.submission, true) << "\" "
            << junitCounts(junitTotals(submission)) << ">\n";
        writeJunitScores(out, check, submission);
        writeJunitSubmissionCases(out, submission, className);
        for (const CaseResult& result : submission.cases) {
            writeJunitCase(out, result, className);
        }
        out << "  </testsuite>\n";
    }
    out << "</testsuites>\n";
}

void writeCsv(std::ostream& out, const CheckResult& check)
{
    // Lines end with CR LF, as RFC 4180 has them.
    out << "submission,status,exercise_passed,exercise_total,suite_passed,suite_total,score,"
           "max_score,exercise_score,exercise_max_score,suite_score,suite_max_score\r\n";
    for (const SubmissionResult& submission : check.submissions) {
        // Counts and part scores are computed for every submission but written only where counts
        // exist, the suite's only with --all, and the whole score wherever isScored holds.
        const Count exercise = submission.exercise();
        const Count suite = submission.suite();
        const bool counts = submission.hasCounts();
        const bool suiteCounts = counts && check.all;
        const Score whole = check.scoreOf(submission, Part::Whole);
        const Score exerciseScore = check.scoreOf(submission, Part::Exercise);
        const Score suiteScore = check.scoreOf(submission, Part::Suite);
        // Each cell starts with a comma, so a cell not shown is an empty field between commas and
        // every row keeps its twelve fields.
        const auto cell = [](bool shown, int value) {
            std::string text = ",";
            if (shown) {
                text += std::to_string(value);
            }
            return text;
        };
        out << csvField(submission.submission) << "," << statusName(submission.status)
            << cell(counts, exercise.passed) << cell(counts, exercise.total)
            << cell(suiteCounts, suite.passed) << cell(suiteCounts, suite.total)
            << cell(isScored(submission), whole.score) << cell(isScored(submission), whole.maxScore)
            << cell(counts, exerciseScore.score) << cell(counts, exerciseScore.maxScore)
            << cell(suiteCounts, suiteScore.score) << cell(suiteCounts, suiteScore.maxScore)
            << "\r\n";
    }
}

namespace {

// A case's report as the text report has it, its mistake of form said in full.
std::string caseText(const CaseResult& result)
{
    std::ostringstream text;
    std::set<std::string> mistakesShown;
    writeCaseText(text, result, mistakesShown);
    return text.str();
}

// What ends a submission's section of the text report, or why it has none.
std::string submissionEndText(const CheckResult& check, const SubmissionResult& submission)
{
    std::ostringstream text;
    writeSubmissionEndText(text, check, submission);
    return text.str();
}

double totalSeconds(const SubmissionResult& submission)
{
    // Build time, when there is one, plus every case's time.
    double seconds = std::max(submission.buildSeconds, 0.0);
    for (const CaseResult& result : submission.cases) {
        seconds += result.outcome.seconds;
    }
    return seconds;
}

} // namespace

void writeGradescope(std::ostream& out, const CheckResult& check,
                     const SubmissionResult& submission, const std::string& suiteVisibility)
{
    // The submission's end text becomes the top-level output, and each case's text becomes its own
    // test's output.
    out << "{\n  \"score\": " << check.scoreOf(submission, Part::Whole).score
        << ",\n  \"execution_time\": " << secondsText(totalSeconds(submission))
        << ",\n  \"output\": " << jsonString(submissionEndText(check, submission))
        << ",\n  \"output_format\": \"text\",\n  \"visibility\": \"visible\",\n  \"tests\": [";
    const char* separator = "\n";
    for (const CaseResult& result : submission.cases) {
        // Exercise cases are always visible; suite cases take the visibility the caller gives.
        out << separator << "    {\"name\": " << jsonString(result.name)
            << ", \"score\": " << result.score() << ", \"max_score\": " << result.points
            << ", \"status\": \"" << (result.outcome.passed() ? "passed" : "failed")
            << "\", \"visibility\": " << jsonString(result.exercise ? "visible" : suiteVisibility)
            << ", \"output\": " << jsonString(caseText(result)) << "}";
        separator = ",\n";
    }
    out << (submission.cases.empty() ? "]" : "\n  ]") << "\n}\n";
}

void writeClassroom(std::ostream& out, const CheckResult& check, const SubmissionResult& submission)
{
    // Passed gives pass and Failed gives fail; any other status, such as a build, start or check
    // problem or a check never begun, gives error.
    const bool whole = submission.status == SubmissionStatus::Passed ||
                       submission.status == SubmissionStatus::Failed;
    out << "{\n  \"version\": 1,\n  \"status\": \""
        << (submission.status == SubmissionStatus::Passed ? "pass"
            : whole                                       ? "fail"
                                                          : "error")
        << "\",\n  \"max_score\": " << check.scoreOf(submission, Part::Whole).maxScore
        << ",\n  \"tests\": [";
    const char* separator = "\n";
    if (const std::string problem = problemCaseName(submission.status); !problem.empty()) {
        // Why no case counts, as a test of its own, so that the grading log says it.
        out << separator << "    {\"name\": \"" << problem
            << "\", \"status\": \"error\", \"score\": 0, \"message\": "
            << jsonString(submissionEndText(check, submission)) << "}";
        separator = ",\n";
    }
    // A case the check itself failed on is an error, as in JUnit; test_code holds the case's
    // input, quoted.
    for (const CaseResult& result : submission.cases) {
        const Verdict verdict = result.outcome.verdict;
        out << separator << "    {\"name\": " << jsonString(result.name) << ", \"status\": \""
            << (result.outcome.passed()          ? "pass"
                : verdict == Verdict::CheckError ? "error"
                                                 : "fail")
            << "\", \"score\": " << result.score()
            << ", \"message\": " << jsonString(caseText(result))
            << ", \"test_code\": " << jsonString(quotedText(result.input)) << "}";
        separator = ",\n";
    }
    // separator is still the initial line break only when nothing was written, which gives [].
    out << (separator[0] == '\n' ? "]" : "\n  ]") << "\n}\n";
}
