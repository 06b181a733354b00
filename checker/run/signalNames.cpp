/*
 * Turns a signal number into a readable name: the constant's name from a fixed table, or "signal
 * N" for a number not in it, followed by the C library's description in parentheses when strsignal
 * gives one.
 */
#include "run/signalNames.h"

#include <csignal>
#include <cstring>

namespace {

struct NamedSignal {
    int number;
    const char* name;
};

const NamedSignal namedSignals[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"}, {SIGCHLD, "SIGCHLD"},
    {SIGCONT, "SIGCONT"}, {SIGSTOP, "SIGSTOP"},     {SIGTSTP, "SIGTSTP"}, {SIGTTIN, "SIGTTIN"},
    {SIGTTOU, "SIGTTOU"}, {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
    {SIGURG, "SIGURG"},   {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGWINCH, "SIGWINCH"},
};

} // namespace

std::string signalName(int signal)
{
    // The fallback for a number the table lacks: 33 gives "signal 33" before any description is
    // added.
    std::string name = "signal " + std::to_string(signal);
    for (const NamedSignal& known : namedSignals) {
        if (known.number == signal) {
            name = known.name;
        }
    }
    const char* description = strsignal(signal);
    return description != nullptr ? name + " (" + description + ")" : name;
}
