/*
 * Runs a program on one dialogue case under run limits and a sandbox, and judges it as soon as the
 * verdict is known rather than only after it ends. A CaseRun owns the ChildProgram and a
 * CaseOutcome whose expected text grows prompt by prompt. Its run method gives the input all at
 * once or turn by turn, watch steps the program until an Event decides what happens, and each
 * Event leads to a handler that stops the program where needed, copies its output and sets the
 * verdict. One deadline, set when the run is made, bounds every turn and the end together.
 */
#include "cases/caseRunner.h"

#include <algorithm>
#include <csignal>
#include <sstream>

#include "run/signalNames.h"

namespace {

// Why a run that sleeps with nothing to wake it is stopped at once.
const std::string waitsForEver = "waits for ever: every process of it asleep, reading no input, "
                                 "with no signal handled, so that nothing can wake it";

using Clock = std::chrono::steady_clock;

// Only beginning.size() characters are compared, so a text shorter than the beginning never
// matches.
bool beginsWith(const std::string& text, const std::string& beginning)
{
    return text.compare(0, beginning.size(), beginning) == 0;
}

// Whether `output` can no longer be `expected` (when `exact`) or begin with it, whatever the
// program writes next.
bool departs(const std::string& output, const std::string& expected, bool exact)
{
    // Only the characters both texts have are compared, so a prompt that has arrived in part has
    // not departed: output "Nhap" against expected "Nhap vao" has not. When exact, output longer
    // than expected departs too: "abcX" against "abc".
    const std::size_t common = std::min(output.size(), expected.size());
    return output.compare(0, common, expected, 0, common) != 0 ||
           (exact && output.size() > expected.size());
}

std::string secondsText(std::chrono::milliseconds duration)
{
    std::ostringstream text;
    // Milliseconds become decimal seconds: 1500 ms gives "1.5 s".
    text << static_cast<double>(duration.count()) / 1000.0 << " s";
    return text.str();
}

Verdict verdictOf(LimitPassed limit)
{
    switch (limit) {
    case LimitPassed::Memory:
        return Verdict::MemoryLimit;
    case LimitPassed::Cpu:
        return Verdict::CpuLimit;
    case LimitPassed::Processes:
        return Verdict::ProcessLimit;
    case LimitPassed::FileSize:
        return Verdict::FileSizeLimit;
    case LimitPassed::Scratch:
        return Verdict::ScratchLimit;
    // A limit verdict asked for when no limit was passed is the checker's own error, hence
    // CheckError.
    case LimitPassed::None:
        break;
    }
    return Verdict::CheckError;
}

// One run of one case: watches the program and judges it as soon as the verdict is known.
class CaseRun {
  public:
    // The deadline starts when the run is made and covers all turns and the end, so time spent
    // waiting for early prompts shortens what is left for later ones.
    CaseRun(const std::vector<std::string>& command, const DialogueCase& dialogueCase,
            const RunLimits& runLimits, const SandboxPlan& sandbox)
        : theCase(dialogueCase), limits(runLimits), program(command, runLimits, sandbox),
          deadline(Clock::now() + runLimits.time)
    {
    }

    CaseOutcome run()
    {
        // Piped: the whole input is given and closed at once, and then only the end is watched.
        if (!theCase.answerByAnswer) {
            program.give(theCase.input, true);
            return finish();
        }
        for (const Turn& turn : theCase.turns) {
            // The expected text grows by each prompt before it is watched for, so watch compares
            // the output with everything that should have appeared up to and including this
            // prompt.
            outcome.expected += turn.prompt;
            switch (watch(false)) {
            case Event::Arrived:
                // The answer is given only once the prompt has arrived in full, and the input
                // stays open for the next turn.
                program.give(turn.answer);
                continue;
            case Event::Ended:
                return judgeEnded("it ended before writing the prompt " + quotedText(turn.prompt));
            case Event::Departed:
                return departed("its output differs before the prompt " + quotedText(turn.prompt) +
                                " is complete");
            case Event::OverLimit:
                return overLimit();
            case Event::LimitPassed:
                return limitPassed();
            case Event::TimeUp:
                return timedOut("still running after " + secondsText(limits.time) +
                                ", the prompt " + quotedText(turn.prompt) + " not yet complete");
            // A program that waits for its answer before the prompt is complete may have written
            // the prompt without flushing it; the probe finds out which.
            case Event::WaitsForInput:
                return probeHeldBackPrompt(turn.prompt, "the program waited for its answer");
            case Event::WaitsForEver:
                return timedOut(waitsForEver + ", the prompt " + quotedText(turn.prompt) +
                                " not yet complete");
            case Event::Idle:
                return probeHeldBackPrompt(turn.prompt, "the program waited " +
                                                            secondsText(limits.idle) +
                                                            " for its answer");
            }
        }
        // After the last answer the input is closed, so a program that reads until end of input
        // can end.
        program.give("", true);
        return finish();
    }

  private:
    enum class Event {
        Arrived,
        Ended,
        Departed,
        OverLimit,
        LimitPassed,
        TimeUp,
        WaitsForInput,
        WaitsForEver,
        Idle
    };

    const DialogueCase& theCase;
    RunLimits limits;
    ChildProgram program;
    Clock::time_point deadline;
    CaseOutcome outcome;

    // Follows the run until the expected text so far has arrived (unless `toTheEnd`), the
    // program has ended, or something has gone wrong.
    Event watch(bool toTheEnd)
    {
        // The length is judged only in the final wait, and only when the whole output is matched.
        // While prompts are awaited, more output may still come.
        const bool exact = toTheEnd && !theCase.outputIsBeginning;
        while (true) {
            // Limits are checked before the output, so a run over a limit gets that verdict even
            // if its output also departs. Departure is checked before arrival, so an output that
            // is long enough but wrong counts as departed.
            if (program.outputOverLimit() || program.errorsOverLimit()) {
                return Event::OverLimit;
            }
            if (program.limitPassed() != LimitPassed::None) {
                return Event::LimitPassed;
            }
            if (departs(program.output(), outcome.expected, exact)) {
                return Event::Departed;
            }
            if (!toTheEnd && program.output().size() >= outcome.expected.size()) {
                return Event::Arrived;
            }
            // Ended is tested after Arrived: a program that wrote the prompt and then ended counts
            // as arrived, and the next watch finds it ended.
            if (program.ended()) {
                return Event::Ended;
            }
            if (Clock::now() >= deadline) {
                return Event::TimeUp;
            }
            // A program that waits for more input than it is given, or for ever, is seen at once.
            const ChildProgram::Waiting waiting = program.waits();
            // While the input is still open, waiting for it means the prompt will not come without
            // an answer. At the end the input is closed, so this event is not returned then.
            if (waiting == ChildProgram::Waiting::ForInput && !toTheEnd) {
                return Event::WaitsForInput;
            }
            if (waiting == ChildProgram::Waiting::ForEver) {
                return Event::WaitsForEver;
            }
            if (program.idleFor(limits.idle)) {
                return Event::Idle;
            }
            // Lets the program run until something happens, at most until the deadline.
            program.step(deadline);
        }
    }

    // The rest of the run, once all the input is given.
    CaseOutcome finish()
    {
        outcome.expected += theCase.output;
        switch (watch(true)) {
        case Event::Arrived:
        case Event::Ended:
            break;
        case Event::Departed:
            return departed("the output differs");
        case Event::OverLimit:
            return overLimit();
        case Event::LimitPassed:
            return limitPassed();
        case Event::TimeUp:
            return timedOut("still running after " + secondsText(limits.time));
        case Event::WaitsForEver:
            return timedOut(waitsForEver);
        case Event::WaitsForInput: // its input is closed: it cannot wait for more
        case Event::Idle:
            return timedOut("waited " + secondsText(limits.idle) +
                            " without writing or computing, its input closed, and did not end");
        }
        return judgeEnded("");
    }

    void takeOutput()
    {
        outcome.output = program.output();
        outcome.errors = program.errors();
        outcome.outputSize = program.outputSize();
        outcome.errorsSize = program.errorsSize();
        outcome.seconds = program.elapsed().count();
    }

    CaseOutcome verdict(Verdict kind, const std::string& problem)
    {
        outcome.verdict = kind;
        outcome.problem = problem;
        return outcome;
    }

    // Judges a program that ended by itself. `shortOfPrompt` says why the output is wrong when
    // it ended in the middle of the conversation.
    CaseOutcome judgeEnded(const std::string& shortOfPrompt)
    {
        // Output written just before the program ended is collected first, so the judgement sees
        // all of it.
        program.drain(drainGrace);
        takeOutput();
        outcome.status = program.exitCode();
        // A passed limit outranks the exit code, which becomes -1. A signal then outranks the
        // output, so the first failure in this order is the one reported.
        if (program.limitPassed() != LimitPassed::None) {
            outcome.status = -1;
            return limitPassed();
        }
        if (const int signal = program.signalNumber(); signal != 0) {
            return verdict(Verdict::Crashed, "crashed: " + signalName(signal));
        }
        if (program.outputOverLimit() || program.errorsOverLimit()) {
            return overLimit();
        }
        // A program that ended mid-conversation with output that is not even the expected text so
        // far is reported by the missing prompt, not as a plain difference.
        if (!shortOfPrompt.empty() && !beginsWith(outcome.output, outcome.expected)) {
            return verdict(Verdict::WrongOutput, shortOfPrompt);
        }
        const bool outputRight = theCase.outputIsBeginning
                                     ? beginsWith(outcome.output, outcome.expected)
                                     : outcome.output == outcome.expected;
        if (!outputRight) {
            return verdict(Verdict::WrongOutput, "the output differs");
        }
        if (outcome.status != theCase.status) {
            return verdict(Verdict::WrongExitStatus,
                           "exit status " + std::to_string(outcome.status) + ", expected " +
                               std::to_string(theCase.status));
        }
        // The case passes only when standard error also fits the exit status.
        const std::string errorsProblem = standardErrorProblem(outcome.status, outcome.errors);
        return verdict(errorsProblem.empty() ? Verdict::Passed : Verdict::WrongOutput,
                       errorsProblem);
    }

    // The output can no longer match: a little more is taken in for the report, then the
    // program is stopped, unless it ends meanwhile and can be judged whole.
    CaseOutcome departed(const std::string& problem)
    {
        // A bounded extra look for the report, never past the run's deadline, reaching at most
        // contextBytes beyond the expected text.
        const auto contextEnd = std::min(deadline, Clock::now() + contextGrace);
        const std::size_t enough = outcome.expected.size() + contextBytes;
        while (!program.ended() && Clock::now() < contextEnd && program.outputSize() < enough &&
               !program.outputOverLimit() && !program.errorsOverLimit()) {
            program.step(contextEnd);
        }
        // A program that ended meanwhile is judged whole, so a crash or a passed limit is reported
        // rather than the plain difference.
        if (program.ended()) {
            return judgeEnded("");
        }
        program.stop();
        takeOutput();
        return verdict(Verdict::WrongOutput, problem + " (stopped there)");
    }

    CaseOutcome overLimit()
    {
        program.stop();
        takeOutput();
        // When both streams are over their limits, standard output is the one named.
        const bool onOutput = program.outputOverLimit();
        return verdict(Verdict::OutputLimit,
                       "wrote more than the limit of " +
                           sizeText(onOutput ? limits.outputBytes : limits.errorBytes) + " on " +
                           (onOutput ? "standard output" : "standard error") + " (stopped there)");
    }

    // A limit of the run was passed: the runner stopped it, or the kernel ended it on its own
    // limit, or a request of the program was refused on it and the program ended.
    CaseOutcome limitPassed()
    {
        // The program is stopped before the passed limit is read.
        program.stop();
        takeOutput();
        const LimitPassed limit = program.limitPassed();
        return verdict(verdictOf(limit), limitText(limit, limits));
    }

    CaseOutcome timedOut(const std::string& problem)
    {
        program.stop();
        takeOutput();
        return verdict(Verdict::TimedOut, problem + " (stopped there)");
    }

    // The program waits, but the prompt has not arrived in full. Its input is closed: a
    // program that wrote the prompt without flushing it writes it out as it ends. `waited`
    // says how its waiting was seen.
    CaseOutcome probeHeldBackPrompt(const std::string& prompt, const std::string& waited)
    {
        // The output taken before the input is closed separates what the program wrote on its own
        // from what came out only as it ended.
        const std::string before = program.output();
        program.give("", true);
        const auto probeEnd = std::min(deadline, Clock::now() + probeWait);
        while (!program.ended() && Clock::now() < probeEnd && !program.outputOverLimit()) {
            program.step(probeEnd);
        }
        if (program.ended()) {
            program.drain(drainGrace);
        } else {
            program.stop();
        }
        takeOutput();
        const std::string withoutPrompt =
            waited + " without writing the prompt " + quotedText(prompt);
        // The expected text here ends with the prompt, so output that begins with it means the
        // prompt came out only after the input was closed.
        if (beginsWith(outcome.output, outcome.expected)) {
            outcome.promptHeldBack = true;
            return verdict(Verdict::WrongOutput,
                           "the prompt " + quotedText(prompt) +
                               " was written but not flushed: the program waited for its "
                               "answer without showing it, and it came out only once the "
                               "input was closed");
        }
        // expected.size() - prompt.size() is what was due before this prompt, so output beyond
        // that before the probe means part of the prompt had already appeared. With 10 bytes due
        // before a 6-byte prompt and 13 bytes written, the report adds that only its beginning was
        // written.
        if (outcome.output.size() > before.size()) {
            return verdict(Verdict::WrongOutput,
                           withoutPrompt + (before.size() > outcome.expected.size() - prompt.size()
                                                ? " in full (it wrote only its beginning)"
                                                : ""));
        }
        // Nothing new came out and the program did not end, so the run is reported as timed out.
        return verdict(Verdict::TimedOut, withoutPrompt +
                                              ", and did not end when its input was closed "
                                              "(stopped there)");
    }
};

} // namespace

std::string verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Passed:
        return "passed";
    case Verdict::WrongOutput:
        return "wrong-output";
    case Verdict::WrongExitStatus:
        return "wrong-exit-status";
    case Verdict::Crashed:
        return "crashed";
    case Verdict::TimedOut:
        return "timed-out";
    case Verdict::OutputLimit:
        return "output-limit";
    case Verdict::MemoryLimit:
        return "memory-limit";
    case Verdict::CpuLimit:
        return "cpu-limit";
    case Verdict::ProcessLimit:
        return "process-limit";
    case Verdict::FileSizeLimit:
        return "file-size-limit";
    case Verdict::ScratchLimit:
        return "scratch-limit";
    case Verdict::CheckError:
        return "check-error";
    }
    // Reached only for a value outside the enumeration.
    return "unknown";
}

std::string verdictText(Verdict verdict)
{
    // Handled on its own so the abbreviation is in capitals. Every other name just has its hyphens
    // turned into spaces, so "wrong-exit-status" becomes "wrong exit status".
    if (verdict == Verdict::CpuLimit) {
        return "CPU limit";
    }
    std::string text = verdictName(verdict);
    std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

bool tookTooLong(Verdict verdict)
{
    return verdict == Verdict::TimedOut || verdict == Verdict::CpuLimit;
}

std::string standardErrorProblem(int status, const std::string& errors)
{
    const auto lineBreaks = std::count(errors.begin(), errors.end(), '\n');
    if (status == 0 && !errors.empty()) {
        return "wrote to standard error after exit status 0";
    }
    // The count is tested first, so back() is never reached on an empty standard error. Any status
    // other than 0 and 1 leaves standard error unjudged.
    if (status == 1 && (lineBreaks != 1 || errors.back() != '\n')) {
        return "standard error is not one line after exit status 1";
    }
    return "";
}

CaseOutcome runDialogueCase(const std::vector<std::string>& command,
                            const DialogueCase& dialogueCase, const RunLimits& limits,
                            const SandboxPlan& sandbox)
{
    // Each case gets a fresh CaseRun, which lives only for this call.
    return CaseRun(command, dialogueCase, limits, sandbox).run();
}
