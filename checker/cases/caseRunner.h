#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "cases/dialogueCases.h"
#include "run/childProgram.h"

// How long the output of a program that has ended is still taken in (a process it started
// may hold its pipes open), and how much longer a run whose output can no longer match goes
// on (and how much more it may write meanwhile), so that the report shows what came next.
constexpr std::chrono::milliseconds drainGrace{200};
constexpr std::chrono::milliseconds contextGrace{100};
constexpr std::size_t contextBytes = 4096;
// How long a program that waits, its input closed to see whether it held back a prompt, has
// to show what it held back.
constexpr std::chrono::milliseconds probeWait{500};

// What became of one case, as a word that stays the same in every report. A limit passed is
// named, however the program ended on it. CheckError: the check itself failed on the case (it
// says why); the check goes on.
enum class Verdict {
    Passed,
    WrongOutput,
    WrongExitStatus,
    Crashed,
    TimedOut,
    OutputLimit,
    MemoryLimit,
    CpuLimit,
    ProcessLimit,
    FileSizeLimit,
    ScratchLimit,
    CheckError
};
constexpr Verdict lastVerdict = Verdict::CheckError;
std::string verdictName(Verdict verdict); // "passed", "wrong-output", "cpu-limit", ...
// The verdict as the text report writes it: "wrong output", "CPU limit", ...
std::string verdictText(Verdict verdict);
// Whether the program was stopped for running too long: waiting in vain or computing.
bool tookTooLong(Verdict verdict);

// How one run of a dialogue case went.
struct CaseOutcome {
    Verdict verdict = Verdict::Passed;
    bool passed() const { return verdict == Verdict::Passed; }
    std::string problem;  // what happened, in one line; empty when it passed
    std::string expected; // the output it should have given (its beginning, where only that is
                          // judged), up to where the run stopped in a conversation
    std::string output;   // what it gave on standard output (at most the output limit)
    std::string errors;   // what it gave on standard error (at most its limit)
    std::size_t outputSize = 0; // how much it wrote in all, kept or not
    std::size_t errorsSize = 0;
    int status = -1; // its exit status; -1 when it did not end by itself
    double seconds = 0;
    bool promptHeldBack = false; // it waited with a prompt written but not flushed
};

// What is wrong with standard error after a run that ended with `status`, or nothing: it must
// be empty after status 0, and one line (the notice that input ended) after status 1.
std::string standardErrorProblem(int status, const std::string& errors);

// Runs `command` (a program's path and its arguments) on one case in a run of its own, within
// `limits`, and judges it. The run stops as soon as the verdict is known: when the output can
// no longer match, when it passes a limit, or when the program waits without writing or
// computing for the idle limit. A conversation sends each answer only once its prompt has
// arrived; a program that waits before its prompt has arrived is told whether it wrote the
// prompt without flushing it (its input is then closed, to see what it held back).
// Throws ProgramStartError when the program cannot start, and RunInterrupted.
CaseOutcome runDialogueCase(const std::vector<std::string>& command,
                            const DialogueCase& dialogueCase, const RunLimits& limits,
                            const SandboxPlan& sandbox = {});
