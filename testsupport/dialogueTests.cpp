/*
 * Builds the parameter lists for a program's dialogue tests from its cases file and runs each
 * case, turning a failed case into one test failure that shows its input, expected and actual
 * output, status and standard error. casesOfKind keeps either the piped or the answer-by-answer
 * cases; an unreadable file becomes one placeholder case that expectDialogueCase recognises by
 * name and fails.
 */
#include "dialogueTests.h"

#include "cases/caseRunner.h"

namespace {

const std::string unreadable = "CasesFileCannotBeRead";

std::vector<DialogueCase> casesOfKind(const std::string& casesFile, bool answerByAnswer)
{
    std::vector<DialogueCase> chosen;
    try {
        for (const DialogueCase& dialogueCase : readDialogueCases(casesFile)) {
            if (dialogueCase.answerByAnswer == answerByAnswer) {
                chosen.push_back(dialogueCase);
            }
        }
    } catch (const CasesFileError& error) {
        // The placeholder carries the error message as its input, so the assertion in
        // expectDialogueCase prints why the file could not be read.
        DialogueCase failing;
        failing.name = unreadable;
        failing.input = error.what();
        chosen = {failing};
    }
    return chosen;
}

} // namespace

RunLimits suiteTestLimits()
{
    RunLimits limits;
    // Only the memory limit is set to zero; every other limit keeps its default value.
    limits.memoryBytes = 0;
    return limits;
}

std::vector<DialogueCase> pipedCases(const std::string& casesFile)
{
    return casesOfKind(casesFile, false);
}

std::vector<DialogueCase> answerByAnswerCases(const std::string& casesFile)
{
    return casesOfKind(casesFile, true);
}

std::string caseName(const testing::TestParamInfo<DialogueCase>& info)
{
    return info.param.name;
}

void expectDialogueCase(const std::string& programPath, const DialogueCase& dialogueCase)
{
    ASSERT_NE(dialogueCase.name, unreadable) << dialogueCase.input;
    const CaseOutcome outcome = runDialogueCase({programPath}, dialogueCase, suiteTestLimits());
    if (outcome.passed()) {
        return;
    }
    ADD_FAILURE() << verdictName(outcome.verdict) << ": " << outcome.problem
                  << "\ninput:    " << quotedText(allInputOf(dialogueCase))
                  << "\nexpected: " << quotedText(outcome.expected)
                  << (dialogueCase.outputIsBeginning ? " and then anything" : "")
                  << "\nactual:   " << quotedText(outcome.output)
                  << "\nstatus:   " << outcome.status
                  << "\nstandard error: " << quotedText(outcome.errors);
}
