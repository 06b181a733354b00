/*
 * Encodes a worker's case results and its submission end as length-prefixed messages, and decodes
 * them back, checking every field as it goes. Each field is written as its decimal length, a colon
 * and its bytes. A message's fields are then wrapped as one more field, so a reader can tell a
 * whole message from part of one. caseMessage and endMessage write fields in a fixed order that
 * takeMessage reads by position, so the two sides must change together. ReportReader feeds
 * arriving bytes through takeMessage and checks that cases come by name in the given order, then
 * one end, then nothing.
 */
#include "check/wire.h"

#include <algorithm>
#include <vector>

namespace {

// Example: the value "hello" is appended as "5:hello", and the empty value as "0:".
void field(std::string& message, const std::string& value)
{
    message += std::to_string(value.size());
    message += ':';
    message += value;
}

// A number goes as its decimal text in a field, so -1 becomes "2:-1".
void field(std::string& message, long long value)
{
    field(message, std::to_string(value));
}

// The fields of one message, framed by its own length so that it is taken whole or not at all.
std::string framed(const std::string& fields)
{
    std::string message;
    // Example: the fields "4:case" become "6:4:case".
    field(message, fields);
    return message;
}

// Reads one field at `at`; false when the text ends first. Throws WireError when what stands
// there is not a field: a length of digits, not longer than a message, and a colon.
bool readField(const std::string& text, std::size_t& at, std::string& value)
{
    // Digits are read up to the colon. A tenth digit throws, so a length has at most nine digits
    // and the sum cannot overflow.
    std::size_t length = 0;
    std::size_t digits = at;
    for (; digits < text.size() && text[digits] != ':'; ++digits) {
        if (text[digits] < '0' || text[digits] > '9' || digits - at >= 9) {
            throw WireError("a field's length is not a number");
        }
        length = length * 10 + static_cast<std::size_t>(text[digits] - '0');
    }
    // No colon yet means the length may still be arriving, so this is not an error.
    if (digits == text.size()) {
        return false;
    }
    // An empty length, as in ":abc", throws here. So does a length above longestMessage, and it
    // throws before its bytes are waited for.
    if (digits == at || length > longestMessage) {
        throw WireError("a field's length is missing or too large");
    }
    // The bytes are not all here yet. `at` is left unchanged, so the field is read again from the
    // same place once more text comes.
    if (digits + 1 + length > text.size()) {
        return false;
    }
    value = text.substr(digits + 1, length);
    // Example: at 0 in "5:hello…" the colon is at 1, so value is "hello" and `at` moves to 7.
    at = digits + 1 + length;
    return true;
}

std::vector<std::string> fieldsOf(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    std::string value;
    // Inside a framed message every byte is already present, so a field cut short means malformed
    // text, not text still to come.
    while (at < text.size()) {
        if (!readField(text, at, value)) {
            throw WireError("a message ends in the middle of a field");
        }
        fields.push_back(value);
    }
    return fields;
}

// A whole number in decimal, from `least` to `most`.
long long numberIn(const std::string& text, long long least, long long most)
{
    // At most 18 characters keeps any value within long long, so stoll cannot overflow. A leading
    // minus is allowed. "-" alone must be caught separately, because the digit search starts after
    // the minus and finds nothing wrong in it.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) != std::string::npos ||
        text == "-") {
        throw WireError("a number of a message is not a number");
    }
    const long long value = std::stoll(text);
    if (value < least || value > most) {
        throw WireError("a number of a message is out of its range");
    }
    return value;
}

bool flag(const std::string& text)
{
    // Only "0" and "1" are flags; "2" or "" throw.
    return numberIn(text, 0, 1) == 1;
}

// Names, which hold no comma, as one field.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        // Example: {"a","b"} gives "a,b", and no names give the empty text.
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // Example: "a,b" gives "a" and "b", and the empty text gives no names.
    while (start < text.size()) {
        // find returns npos for the last name, and min turns that into the end of the text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

} // namespace

std::string caseMessage(const CaseResult& result)
{
    const CaseOutcome& outcome = result.outcome;
    std::string fields;
    // There are 22 fields in this order. takeMessage reads them by position and accepts exactly
    // 22, so adding a field means changing both.
    field(fields, "case");
    field(fields, result.name);
    field(fields, result.exercise);
    field(fields, result.answerByAnswer);
    field(fields, result.outputIsBeginning);
    field(fields, result.input);
    field(fields, static_cast<long long>(outcome.verdict));
    field(fields, outcome.problem);
    field(fields, outcome.expected);
    field(fields, outcome.output);
    field(fields, static_cast<long long>(outcome.outputSize));
    field(fields, outcome.errors);
    field(fields, static_cast<long long>(outcome.errorsSize));
    field(fields, outcome.status);
    // Seconds go as whole microseconds: 1.5 seconds is sent as 1500000, and anything below a
    // microsecond is dropped.
    field(fields, static_cast<long long>(outcome.seconds * 1e6));
    field(fields, result.difference);
    field(fields, result.mistake);
    field(fields, result.hint);
    field(fields, result.mistakeOfForm);
    field(fields, outcome.promptHeldBack);
    field(fields, joined(result.sameOutput));
    field(fields, static_cast<long long>(result.points));
    return framed(fields);
}

std::string endMessage(const SubmissionResult& submission)
{
    std::string fields;
    field(fields, "end");
    field(fields, static_cast<long long>(submission.status));
    field(fields, submission.message);
    field(fields, submission.interrupted);
    // A build time of -1 goes as -1000000, which takeMessage reads back as -1.
    field(fields, static_cast<long long>(submission.buildSeconds * 1e6));
    // There are five fields per mistake after the first five, and takeMessage relies on that count
    // to split them.
    for (const ExplainingMistake& mistake : submission.explainedBy) {
        field(fields, mistake.name);
        field(fields, mistake.hint);
        field(fields, mistake.ofForm);
        field(fields, joined(mistake.cases));
        field(fields, joined(mistake.sameOutput));
    }
    return framed(fields);
}

std::optional<Message> takeMessage(std::string& buffer)
{
    std::size_t at = 0;
    std::string text;
    // The whole message is one outer field. Until all of it is in the buffer, nothing is taken
    // off.
    if (!readField(buffer, at, text)) {
        return std::nullopt;
    }
    // The message is removed before its fields are checked, so a malformed one that throws below
    // is not read again.
    buffer.erase(0, at);
    const std::vector<std::string> fields = fieldsOf(text);
    Message message;
    if (fields.size() == 22 && fields[0] == "case") {
        message.isCase = true;
        CaseResult& result = message.caseResult;
        result.name = fields[1];
        result.exercise = flag(fields[2]);
        result.answerByAnswer = flag(fields[3]);
        result.outputIsBeginning = flag(fields[4]);
        result.input = fields[5];
        CaseOutcome& outcome = result.outcome;
        // The verdict is range-checked against lastVerdict before the cast.
        outcome.verdict =
            static_cast<Verdict>(numberIn(fields[6], 0, static_cast<long long>(lastVerdict)));
        outcome.problem = fields[7];
        outcome.expected = fields[8];
        outcome.output = fields[9];
        // Sizes and times are bounded by 2^62, so the casts to size_t and double stay in range.
        outcome.outputSize = static_cast<std::size_t>(numberIn(fields[10], 0, 1LL << 62));
        outcome.errors = fields[11];
        outcome.errorsSize = static_cast<std::size_t>(numberIn(fields[12], 0, 1LL << 62));
        outcome.status = static_cast<int>(numberIn(fields[13], -1, 255));
        outcome.seconds = static_cast<double>(numberIn(fields[14], 0, 1LL << 62)) / 1e6;
        result.difference = fields[15];
        result.mistake = fields[16];
        result.hint = fields[17];
        result.mistakeOfForm = flag(fields[18]);
        outcome.promptHeldBack = flag(fields[19]);
        result.sameOutput = split(fields[20]);
        result.points = static_cast<int>(numberIn(fields[21], 0, 999));
    } else if (fields.size() >= 5 && (fields.size() - 5) % 5 == 0 && fields[0] == "end") {
        message.end.status = static_cast<SubmissionStatus>(
            numberIn(fields[1], 0, static_cast<long long>(SubmissionStatus::NotStarted)));
        message.end.message = fields[2];
        message.end.interrupted = flag(fields[3]);
        // Any negative microsecond count, down to -1000000, comes back as -1 seconds.
        const long long buildMicroseconds = numberIn(fields[4], -1000000, 1LL << 62);
        message.end.buildSeconds =
            buildMicroseconds < 0 ? -1 : static_cast<double>(buildMicroseconds) / 1e6;
        for (std::size_t i = 5; i < fields.size(); i += 5) {
            message.end.explainedBy.push_back({fields[i], fields[i + 1], flag(fields[i + 2]),
                                               split(fields[i + 3]), split(fields[i + 4])});
        }
    } else {
        throw WireError("a message is neither a case nor an end");
    }
    return message;
}

std::vector<Message> ReportReader::take(const char* bytes, std::size_t size)
{
    std::vector<Message> messages;
    // Once the report is broken, new bytes are dropped and no messages come.
    if (broken()) {
        return messages;
    }
    buffer.append(bytes, size);
    try {
        // Order is checked for each message: nothing may follow an end, and each case must carry
        // the name of the next entry in `names`.
        while (std::optional<Message> message = takeMessage(buffer)) {
            if (endSeen) {
                throw WireError("it wrote on after its end");
            }
            if (message->isCase) {
                if (casesSeen >= names.size() || message->caseResult.name != names[casesSeen]) {
                    throw WireError("it told of a case that is not the next one to run");
                }
                ++casesSeen;
            } else {
                endSeen = true;
            }
            messages.push_back(std::move(*message));
        }
        // What remains is a message not yet whole. One longer than the longest message, plus room
        // for its length and colon, is treated as broken rather than waited for.
        if (buffer.size() > longestMessage + 32) {
            throw WireError("a message is longer than any the check writes");
        }
    } catch (const WireError& error) {
        whyBroken = error.what();
        buffer.clear();
    }
    return messages;
}
