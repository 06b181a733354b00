/*
 * Runs one program to its end or to a deadline fixed before the first step, then stops or drains
 * it and collects its output and exit status.
 */
#include "run/runProgram.h"

#include "cases/caseRunner.h"
#include "run/childProgram.h"

ProgramRun runProgram(const std::string& path, const std::string& input,
                      std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ChildProgram program({path}, testLimits(limit));
    program.give(input, true);
    while (!program.ended() && std::chrono::steady_clock::now() < deadline) {
        program.step(deadline);
    }
    ProgramRun run;
    run.timedOut = !program.ended();
    if (run.timedOut) {
        program.stop();
    } else {
        program.drain(drainGrace);
        // A signal ends it as 128 plus its number: SIGKILL (9) gives 137.
        run.status = program.exitedNormally() ? program.exitCode() : 128 + program.signalNumber();
    }
    run.output = program.output();
    run.errors = program.errors();
    return run;
}
