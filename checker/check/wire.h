#pragma once

#include <optional>
#include <string>

#include "reports/checkResults.h"

// What a worker, the process that checks one submission, tells the process that reports: each
// case as it ends, then the end of the submission. A message is a run of fields, each written
// as its length in decimal, a colon and its bytes, so any byte may stand in a field.

std::string caseMessage(const CaseResult& result);
// The end: the submission's status and message, and whether it was interrupted.
std::string endMessage(const SubmissionResult& submission);

// Takes the first whole message off the front of `buffer`: a case into `result` and true, or
// the end into `submission` (status, message, interrupted) and false. Nothing when the buffer
// does not yet hold a whole message.
struct Message {
    bool isCase = false;
    CaseResult caseResult;
    SubmissionResult end;
};
std::optional<Message> takeMessage(std::string& buffer);
