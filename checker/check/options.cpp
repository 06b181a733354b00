/*
 * Turns the command line of a check into Options and picks the cases the check runs. readArguments
 * walks the arguments once. -- ends them and takes the rest as a command, --all is a flag, and
 * every other word starting with -- takes the next argument as its value through takeOption, which
 * parses and range-checks it. The combinations are checked only once all arguments are read, so
 * options may come in any order. casesToRun then finds the exercise's cases file and keeps the
 * cases the options ask for; every refusal is a UsageError with a message for the user.
 */
#include "check/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// A const object at namespace scope has internal linkage unless it is declared extern, so this
// declaration lets other files use usage.
extern const char* const usage;
const char* const usage =
    "usage: ./run --check [OPTIONS] EXERCISE SUBMISSION...\n"
    "       ./run --check [OPTIONS] EXERCISE -- COMMAND [ARGUMENT...]\n"
    "EXERCISE is a program's name or a cases file (NAME.cases); a SUBMISSION is an executable\n"
    "file, a C++ (.cpp, .cc, .cxx), C (.c) or Python (.py) source, or a folder of C++ or C\n"
    "sources; after --, one command run as given.\n"
    "options:\n"
    "  --all                  the suite's own choices too, not only the exercise's cases\n"
    "  --case NAME            only this case (repeatable)\n"
    "  --format FORMAT        text (the default), json, junit, csv, html, gradescope or\n"
    "                         classroom (the last two: one submission, or --output-dir)\n"
    "  --output FILE          the report goes to FILE, written whole or not at all\n"
    "  --output-dir DIR       gradescope and classroom: a file per submission in DIR\n"
    "  --suite-visibility V   gradescope: when students see the suite's cases: hidden,\n"
    "                         after_due_date, after_published (the default) or visible\n"
    "  --jobs N               submissions checked at once (the number of cores)\n"
    "  --time-limit SECONDS   the longest a run may take (10)\n"
    "  --idle-limit SECONDS   the longest a program may wait without writing or computing "
    "(1.5; 0: none)\n"
    "  --cpu-limit SECONDS    CPU time of a run, all its processes together (10; 0: none)\n"
    "  --memory-limit MB      memory of a run, all its processes together (1024; 0: none)\n"
    "  --process-limit N      processes and threads of a run at once (64; 0: none)\n"
    "  --scratch-limit MB     what a run may keep in its scratch folder (64; 0: none)\n"
    "  --output-limit KB      standard output kept of a run (1024)\n"
    "  --isolation LEVEL      strict, namespaces, landlock or none (the strongest available)\n"
    "  --timeouts-to-stop N   after N timed-out cases in a row, the rest of a submission's\n"
    "                         cases fail without being run (2; 0: never)\n"
    "  --gives MISTAKE        for a teacher adding a known mistake to a cases file: runs the\n"
    "                         one submission, a version with that mistake, and writes a gives\n"
    "                         line for each case it fails, to paste under that case\n";

namespace {

// Only the ASCII digits count, and an empty text is not a number.
bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The value of an option: a plain decimal number, digits with a fraction after a point where
// the option takes one (2.5; not .5, 2., +2, 1e3, 0x10 or inf), below a billion.
double decimalValue(const std::string& option, const std::string& text, bool fractionAllowed)
{
    // With no point, substr(0, npos) is the whole text, and all of it must be digits. "2.5" passes
    // where a fraction is allowed; "2." and ".5" fail because one side is empty, and "1e3" fails
    // because e is not a digit.
    const std::size_t point = text.find('.');
    const bool plain =
        allDigits(text.substr(0, point)) &&
        (point == std::string::npos || (fractionAllowed && allDigits(text.substr(point + 1))));
    if (!plain) {
        throw UsageError(option + " needs " +
                         (fractionAllowed ? "a plain decimal number, such as 2.5,"
                                          : "a whole number, such as 4,") +
                         " not " + text);
    }
    // Only digits and at most one point are left, so strtod reads the whole text.
    const double value = std::strtod(text.c_str(), nullptr);
    // The bound keeps the amounts below in range: a count below a billion fits in an int, and a
    // billion megabytes in bytes fits in a long long.
    if (value >= 1e9) {
        throw UsageError(option + " " + text + " is too large: it must be below 1000000000");
    }
    return value;
}

// What an option's value becomes in the unit its limit is kept in (`unitsPerValue` of `unit`
// make one of the value's), rounded. 0 is taken only where it means none; a value that is not
// 0 but rounds to 0 is refused, since it would turn the limit off, or leave no room at all.
long long amountOf(const std::string& option, const std::string& text, double unitsPerValue,
                   const std::string& unit, bool zeroMeansNone)
{
    // Only a count has a unit of one. Seconds, megabytes and kilobytes are scaled, so their values
    // may have a fraction.
    const bool isCount = unitsPerValue == 1; // processes, jobs, cases: whole
    const double value = decimalValue(option, text, !isCount);
    if (value == 0 && zeroMeansNone) {
        return 0;
    }
    if (value == 0) {
        throw UsageError(option + " must be more than 0");
    }
    // Examples: --time-limit 1.5 gives 1500 ms and --memory-limit 0.5 gives 524288 bytes.
    // --time-limit 0.0004 gives 0.4 ms, which rounds to 0 and is refused.
    const long long amount = std::llround(value * unitsPerValue);
    if (amount == 0) {
        throw UsageError(
            option + " " + text + " rounds to 0 " + unit +
            (zeroMeansNone ? ", which would mean none: give 0 for none, or more" : ": give more"));
    }
    return amount;
}

int countOf(const std::string& option, const std::string& text, bool zeroMeansNone)
{
    // A count is whole and below a billion, so it fits in an int.
    return static_cast<int>(amountOf(option, text, 1, "", zeroMeansNone));
}

std::chrono::milliseconds millisecondsOf(const std::string& option, const std::string& text,
                                         bool zeroMeansNone)
{
    // Seconds become milliseconds: 2.5 gives 2500.
    return std::chrono::milliseconds(amountOf(option, text, 1000.0, "ms", zeroMeansNone));
}

std::size_t bytesOf(const std::string& option, const std::string& text, double bytesPerValue,
                    bool zeroMeansNone)
{
    return static_cast<std::size_t>(amountOf(option, text, bytesPerValue, "bytes", zeroMeansNone));
}

// Sets the option `word` to `value`.
void takeOption(const std::string& word, const std::string& value, Options& options)
{
    // --suite sets the folder where casesFileOf looks up exercise names. A repeated option
    // replaces the earlier value, except --case, whose names gather in a set, so a name given
    // twice counts once.
    if (word == "--suite") {
        options.suiteRoot = value;
    } else if (word == "--gives") {
        options.givesMistake = value;
    } else if (word == "--case") {
        options.onlyCases.insert(value);
    } else if (word == "--format") {
        const std::vector<std::pair<std::string, Format>> formats = {
            {"text", Format::Text},          {"json", Format::Json},
            {"junit", Format::Junit},        {"csv", Format::Csv},
            {"html", Format::Html},          {"gradescope", Format::Gradescope},
            {"classroom", Format::Classroom}};
        const auto found = std::find_if(formats.begin(), formats.end(),
                                        [&](const auto& format) { return format.first == value; });
        if (found == formats.end()) {
            throw UsageError("unknown format " + value +
                             " (text, json, junit, csv, html, gradescope or classroom)");
        }
        options.format = found->second;
    } else if (word == "--output") {
        options.output = value;
    } else if (word == "--output-dir") {
        options.outputDirectory = value;
    } else if (word == "--suite-visibility") {
        const std::set<std::string> visibilities = {"hidden", "after_due_date", "after_published",
                                                    "visible"};
        if (visibilities.count(value) == 0) {
            throw UsageError("unknown visibility " + value +
                             " (hidden, after_due_date, after_published or visible)");
        }
        options.suiteVisibility = value;
    } else if (word == "--jobs") {
        // The values that may be 0: timeouts to stop and the idle, memory, process and scratch
        // limits, where 0 means none. Jobs, the time limit and the output limit must be more than
        // 0.
        options.jobs = countOf(word, value, false);
    } else if (word == "--timeouts-to-stop") {
        options.timeoutsToStop = countOf(word, value, true);
    } else if (word == "--time-limit") {
        options.limits.time = millisecondsOf(word, value, false);
    } else if (word == "--idle-limit") {
        options.limits.idle = millisecondsOf(word, value, true);
    } else if (word == "--cpu-limit") {
        // The kernel's CPU limit counts whole seconds: a fraction is rounded up.
        options.limits.cpuSeconds = static_cast<int>(std::ceil(decimalValue(word, value, true)));
    } else if (word == "--memory-limit") {
        options.limits.memoryBytes = bytesOf(word, value, 1048576.0, true);
    } else if (word == "--process-limit") {
        options.limits.processes = countOf(word, value, true);
    } else if (word == "--scratch-limit") {
        options.limits.scratchBytes = bytesOf(word, value, 1048576.0, true);
        // A byte limit on the scratch folder brings a limit of 10000 entries with it; with no byte
        // limit, neither is set.
        options.limits.scratchEntries = options.limits.scratchBytes == 0 ? 0 : 10000;
    } else if (word == "--isolation") {
        options.isolation = isolationNamed(value);
        // A result that tests false refuses the name.
        if (!options.isolation) {
            throw UsageError("unknown isolation " + value +
                             " (strict, namespaces, landlock or none)");
        }
    } else if (word == "--output-limit") {
        // Kilobytes of 1024 bytes; 0 is refused.
        options.limits.outputBytes = bytesOf(word, value, 1024.0, false);
    } else {
        throw UsageError("unknown option " + word);
    }
}

// The cases file of the exercise: a program's name in the suite, or a file ending in .cases.
std::string casesFileOf(const Options& options)
{
    const std::string& exercise = options.exercise;
    std::error_code error;
    // A name longer than ".cases" that ends in it is taken as the path of a cases file. The
    // error_code overloads of is_regular_file report a missing or unreadable file as false instead
    // of throwing.
    if (exercise.size() > 6 && exercise.compare(exercise.size() - 6, 6, ".cases") == 0) {
        if (!fs::is_regular_file(exercise, error)) {
            throw UsageError("there is no cases file " + exercise);
        }
        return exercise;
    }
    // Any other name is a program folder in the suite. An empty name, or one with a slash, is
    // refused even where such a file exists.
    const fs::path file = fs::path(options.suiteRoot) / exercise / "tests" / "dialogue.cases";
    if (exercise.find('/') != std::string::npos || exercise.empty() ||
        !fs::is_regular_file(file, error)) {
        throw UsageError("unknown exercise " + exercise +
                         " (./run with no name lists the programs; a cases file ends in .cases)");
    }
    return file.string();
}

// Where the report goes must fit its format: a format of one submission takes several only with
// a folder to write them to, and only such a format writes a file per submission.
void checkOutputOptions(const Options& options)
{
    // The report has only one destination.
    if (!options.output.empty() && !options.outputDirectory.empty()) {
        throw UsageError("give either --output or --output-dir, not both");
    }
    if (!options.outputDirectory.empty() && !isPerSubmission(options.format)) {
        throw UsageError("--output-dir writes a file per submission: it needs --format gradescope "
                         "or classroom");
    }
    // A one-submission format takes several submissions only with a folder for their files.
    if (isPerSubmission(options.format) && options.submissions.size() > 1 &&
        options.outputDirectory.empty()) {
        throw UsageError(
            "--format " +
            std::string(options.format == Format::Gradescope ? "gradescope" : "classroom") +
            " reports one submission: for several, give --output-dir DIR");
    }
}

} // namespace

// The formats that write a separate report for each submission.
bool isPerSubmission(Format format)
{
    return format == Format::Gradescope || format == Format::Classroom;
}

Options readArguments(const std::vector<std::string>& arguments)
{
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--") {
            // Every word after -- belongs to the command, even one starting with --. The cast
            // gives the iterator a signed offset.
            options.command.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            if (options.command.empty()) {
                throw UsageError("-- needs a command");
            }
            break;
        }
        // --all is the only option without a value. Any other word starting with -- takes the next
        // argument as its value, even one starting with --, so --case --all names a case called
        // --all, and a word starting with a single - is positional.
        if (word == "--all") {
            options.all = true;
        } else if (word.rfind("--", 0) == 0) {
            if (i + 1 == arguments.size()) {
                throw UsageError(word + " needs a value");
            }
            takeOption(word, arguments[++i], options);
        } else {
            positional.push_back(word);
        }
    }
    if (positional.empty()) {
        throw UsageError("expected an exercise and a submission");
    }
    // The first positional word is the exercise and the others are submissions; a command still
    // needs an exercise.
    options.exercise = positional.front();
    options.submissions.assign(positional.begin() + 1, positional.end());
    // Exactly one of the two must be given: both empty or both given is refused.
    if (options.submissions.empty() == options.command.empty()) {
        throw UsageError(options.command.empty()
                             ? "expected a submission to check"
                             : "give either submissions or a command after --, not both");
    }
    // A command counts as one submission here.
    if (!options.givesMistake.empty() &&
        options.submissions.size() + (options.command.empty() ? 0 : 1) != 1) {
        throw UsageError("--gives takes one submission");
    }
    // This runs after every option is read, so the order of the options does not matter.
    checkOutputOptions(options);
    return options;
}

// The cases to run: those the exercise fixes, with --all the suite's choices too, and with
// --case only those named.
CasesFile casesToRun(const Options& options)
{
    // A broken cases file throws CasesFileError here.
    CasesFile file = readCasesFile(casesFileOf(options));
    std::vector<DialogueCase> chosen;
    // Each case the file holds is struck from this copy. The names left over match no case, and
    // the first of them in set order is the one reported.
    std::set<std::string> named = options.onlyCases;
    for (const DialogueCase& dialogueCase : file.cases) {
        // With --case, the named cases are run whatever their kind, so a suite's case needs no
        // --all; without --case, the exercise's cases are run, and with --all the suite's cases
        // too.
        const bool wanted = options.onlyCases.empty()
                                ? dialogueCase.fixedByExercise || options.all
                                : options.onlyCases.count(dialogueCase.name) > 0;
        named.erase(dialogueCase.name);
        if (wanted) {
            chosen.push_back(dialogueCase);
        }
    }
    if (!named.empty()) {
        throw UsageError("the exercise has no case named " + *named.begin());
    }
    // The exercise's cases first, then the suite's, each in the order of the file, in every
    // report.
    std::stable_partition(chosen.begin(), chosen.end(), [](const DialogueCase& dialogueCase) {
        return dialogueCase.fixedByExercise;
    });
    // The mistakes stay as the file has them; only the cases are narrowed.
    file.cases = chosen;
    return file;
}
