#include "check/wire.h"

#include <algorithm>
#include <vector>

namespace {

void field(std::string& message, const std::string& value)
{
    message += std::to_string(value.size());
    message += ':';
    message += value;
}

void field(std::string& message, long long value)
{
    field(message, std::to_string(value));
}

// The fields of one message, framed by its own length so that it is taken whole or not at all.
std::string framed(const std::string& fields)
{
    std::string message;
    field(message, fields);
    return message;
}

// Reads one field at `at`; false when the text ends first.
bool readField(const std::string& text, std::size_t& at, std::string& value)
{
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos || colon == at) {
        return false;
    }
    const std::size_t length = std::stoull(text.substr(at, colon - at));
    if (colon + 1 + length > text.size()) {
        return false;
    }
    value = text.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

std::vector<std::string> fieldsOf(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    std::string value;
    while (at < text.size() && readField(text, at, value)) {
        fields.push_back(value);
    }
    return fields;
}

// Names, which hold no comma, as one field.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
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
    field(fields, static_cast<long long>(outcome.seconds * 1e6));
    field(fields, result.difference);
    field(fields, result.mistake);
    field(fields, result.hint);
    field(fields, result.mistakeOfForm);
    field(fields, outcome.promptHeldBack);
    field(fields, joined(result.sameOutput));
    return framed(fields);
}

std::string endMessage(const SubmissionResult& submission)
{
    std::string fields;
    field(fields, "end");
    field(fields, static_cast<long long>(submission.status));
    field(fields, submission.message);
    field(fields, submission.interrupted);
    for (const KnownMistake& mistake : submission.explainedBy) {
        field(fields, mistake.name);
        field(fields, mistake.hint);
    }
    return framed(fields);
}

std::optional<Message> takeMessage(std::string& buffer)
{
    std::size_t at = 0;
    std::string text;
    if (!readField(buffer, at, text)) {
        return std::nullopt;
    }
    buffer.erase(0, at);
    const std::vector<std::string> fields = fieldsOf(text);
    Message message;
    if (fields.size() == 21 && fields[0] == "case") {
        message.isCase = true;
        CaseResult& result = message.caseResult;
        result.name = fields[1];
        result.exercise = fields[2] == "1";
        result.answerByAnswer = fields[3] == "1";
        result.outputIsBeginning = fields[4] == "1";
        result.input = fields[5];
        CaseOutcome& outcome = result.outcome;
        outcome.verdict = static_cast<Verdict>(std::stoi(fields[6]));
        outcome.problem = fields[7];
        outcome.expected = fields[8];
        outcome.output = fields[9];
        outcome.outputSize = std::stoull(fields[10]);
        outcome.errors = fields[11];
        outcome.errorsSize = std::stoull(fields[12]);
        outcome.status = std::stoi(fields[13]);
        outcome.seconds = static_cast<double>(std::stoll(fields[14])) / 1e6;
        result.difference = fields[15];
        result.mistake = fields[16];
        result.hint = fields[17];
        result.mistakeOfForm = fields[18] == "1";
        outcome.promptHeldBack = fields[19] == "1";
        result.sameOutput = split(fields[20]);
    } else if (fields.size() >= 4 && fields.size() % 2 == 0 && fields[0] == "end") {
        message.end.status = static_cast<SubmissionStatus>(std::stoi(fields[1]));
        message.end.message = fields[2];
        message.end.interrupted = fields[3] == "1";
        for (std::size_t i = 4; i < fields.size(); i += 2) {
            message.end.explainedBy.push_back({fields[i], fields[i + 1]});
        }
    } else {
        throw std::runtime_error("a worker's message cannot be read");
    }
    return message;
}
