#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/checkResults.h"

// What a worker, the process that checks one submission, tells the process that reports: each
// case as it ends, then the end of the submission. A message is a run of fields, each written
// as its length in decimal, a colon and its bytes, so any byte may stand in a field.

std::string caseMessage(const CaseResult& result);
// The end: the submission's status and message, whether it was interrupted, how long its build
// took and the mistakes that explain its cases.
std::string endMessage(const SubmissionResult& submission);

// Takes the first whole message off the front of `buffer`: a case into `result` and true, or
// the end into `submission` (status, message, interrupted) and false. Nothing when the buffer
// does not yet hold a whole message. Throws WireError when the buffer holds something else.
struct Message {
    bool isCase = false;
    CaseResult caseResult;
    SubmissionResult end;
};
std::optional<Message> takeMessage(std::string& buffer);

class WireError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The longest message a worker sends: a case's texts are cut short before they are sent.
constexpr std::size_t longestMessage = std::size_t{16} << 20;

// Reads one worker's report as it comes, and tells whether it is whole and well-formed: a case
// message for each case to run, by name and in their order (fewer when the submission could not
// be built or started, or the check was stopped), then one end message, then nothing.
class ReportReader {
  public:
    explicit ReportReader(std::vector<std::string> caseNames) : names(std::move(caseNames)) {}

    // Takes what the worker wrote; returns the messages it completes. Once the report is found
    // broken, the rest is not read.
    std::vector<Message> take(const char* bytes, std::size_t size);
    bool broken() const { return !whyBroken.empty(); }
    const std::string& problem() const { return whyBroken; }
    bool ended() const { return endSeen; }

  private:
    std::vector<std::string> names;
    std::string buffer;
    std::size_t casesSeen = 0;
    bool endSeen = false;
    std::string whyBroken;
};
