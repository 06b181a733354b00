/*
 * Works out why a failing dialogue case failed: either the output equals one a known mistake of
 * the exercise gives on that case, or it fits one of a fixed list of rules of form, each an
 * identifier and hint pair (line ends, blanks, number format, flushing, exit status, crash,
 * endless retry, whole-line reading). diagnose names one mistake for one case. MistakeSets is fed
 * every case through take, in the order run, and records for each candidate whether it explains
 * that case. After the last take, smallestSet searches for the smallest combination of candidates
 * that explains every failing case exactly once. The remaining functions choose each known
 * mistake's hint by the submission's language.
 */
#include "diagnosis/mistakes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

namespace {

const std::pair<std::string, std::string> extraLineBreak = {
    "ExtraLineBreak",
    "the output ends with a line break that the exercise does not write: leave out the last "
    "endl or \\n (in Python, print(..., end=''))"};
const std::pair<std::string, std::string> windowsLineEnds = {
    "WindowsLineEnds", "lines end with \\r\\n (Windows line ends) where the exercise writes \\n "
                       "alone: write \\n, and open standard output in binary mode on Windows"};
const std::pair<std::string, std::string> blankMissing = {
    "BlankMissing", "a blank is missing, most likely the one that ends a prompt: every prompt ends "
                    "in one blank, so that the answer is typed after it"};
const std::pair<std::string, std::string> otherBlanks = {
    "OtherBlanks", "the blanks differ (one too many, or a tab): write the texts exactly, with one "
                   "blank where the exercise has one"};
const std::pair<std::string, std::string> numberFormat = {
    "NumberFormat",
    "a number is written in another format: write floats with six significant digits, as "
    "cout << x does (printf(\"%g\") in C, format(x, 'g') in Python), not with a set number of "
    "decimals or Python's str()"};
const std::pair<std::string, std::string> integerForFraction = {
    "IntegerForFraction", "a number that has a fraction is written as a whole number: keep it a "
                          "float (no int(), no integer division, no cast)"};
const std::pair<std::string, std::string> promptNotFlushed = {
    "PromptNotFlushed",
    "the prompt is written but not flushed before the program reads, so a person does not see "
    "it: in C++ read with cin (which flushes cout) or write << flush; in C call fflush(stdout); "
    "in Python use print(..., end='', flush=True) or input(prompt)"};
const std::pair<std::string, std::string> nonZeroExitStatus = {
    "NonZeroExitStatus",
    "the output is right but the program ends with another exit status: main must return 0 "
    "(int main with return 0; not void main, return 1 or exit(1))"};
const std::pair<std::string, std::string> crashOrException = {
    "CrashOrException", "the program stopped with an error before its end"};
const std::pair<std::string, std::string> endlessRetry = {
    "EndlessRetry",
    "once the input has ended, the loop writes its retry message without end: stop when a read "
    "fails (while (cin >> x && x < 0) in C++, scanf(...) == 1 in C, an empty line in Python)"};
const std::pair<std::string, std::string> wholeLineReading = {
    "WholeLineReading",
    "answers typed on one line, separated by a blank, are read as one: read each number on its "
    "own (cin >> x, scanf(\"%d\", &x)), not a whole line (getline, input())"};

// The detail is appended to the rule's hint, as crashOrException does with ": " and the last line
// of standard error; ofForm is always true here.
Diagnosis formOf(const std::pair<std::string, std::string>& mistake, const std::string& detail = "")
{
    return {mistake.first, mistake.second + detail, true, {}};
}

// Used with " \t" to compare two outputs as if they had no blanks or tabs.
std::string without(const std::string& text, const std::string& removed)
{
    std::string kept;
    for (const char c : text) {
        if (removed.find(c) == std::string::npos) {
            kept += c;
        }
    }
    return kept;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes past the inserted text, so a `to` that contains `from` is not replaced
    // again: "a\nb" with "\n" to "\r\n" finds "\n" at 1, then searches from 3 and stops, giving
    // "a\r\nb".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// `shorter` is `longer` with some characters taken out, all of them blanks.
bool onlyBlanksMissing(const std::string& shorter, const std::string& longer)
{
    // Walks `longer` greedily: each character either matches the next unmatched one of `shorter`
    // or must be a blank that is skipped. For "Age:5" against "Age: 5", the blank does not match
    // '5' and is skipped, then '5' matches, and all of `shorter` has been used.
    std::size_t at = 0;
    for (const char c : longer) {
        if (at < shorter.size() && shorter[at] == c) {
            ++at;
        } else if (c != ' ') {
            return false;
        }
    }
    return at == shorter.size();
}

// A text cut into its numbers and the texts between them.
struct Pieces {
    std::vector<std::string> texts;
    std::vector<std::string> numbers;
};

Pieces piecesOf(const std::string& text)
{
    // A sign, digits, an optional fraction and an optional exponent with a sign, as "%g" writes it
    // (1.5e+06). A leading '-' goes to the number, not to the text before it.
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(e[+-][0-9]+)?)");
    Pieces pieces;
    std::size_t last = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), number);
         match != std::sregex_iterator(); ++match) {
        // The texts always number one more than the numbers, because the text after the last
        // number is pushed below: "x=3.5 y" gives texts "x=" and " y" and numbers "3.5".
        pieces.texts.push_back(
            text.substr(last, static_cast<std::size_t>(match->position()) - last));
        pieces.numbers.push_back(match->str());
        last = static_cast<std::size_t>(match->position() + match->length());
    }
    pieces.texts.push_back(text.substr(last));
    return pieces;
}

std::string sixDigits(double value)
{
    char text[64];
    // "%g" gives six significant digits without trailing zeros: 2.50 gives "2.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The same texts and the same numbers, some of them written another way.
std::optional<Diagnosis> numberWrittenOtherwise(const std::string& expected,
                                                const std::string& output)
{
    const Pieces wanted = piecesOf(expected);
    const Pieces given = piecesOf(output);
    // The texts between the numbers must be identical and the numbers equal in count; otherwise
    // the difference is not only in how numbers are written.
    if (wanted.texts != given.texts || wanted.numbers.size() != given.numbers.size()) {
        return std::nullopt;
    }
    std::optional<Diagnosis> found;
    for (std::size_t i = 0; i < wanted.numbers.size(); ++i) {
        const std::string& want = wanted.numbers[i];
        const std::string& got = given.numbers[i];
        if (want == got) {
            continue;
        }
        // `got` matched the number pattern, so it can be parsed. If the expected text is what "%g"
        // makes of that value ("2.50" for "2.5"), the difference is one of format. A whole number
        // within 1 of an expected fraction ("2" for "2.5") is read as a lost fraction.
        const double value = std::stod(got);
        if (sixDigits(value) == want) {
            // numberFormat is kept only when nothing was found before, while integerForFraction
            // always overwrites, so a lost fraction anywhere in the output is the one named.
            found = found ? found : formOf(numberFormat);
        } else if (want.find_first_of(".e") != std::string::npos &&
                   got.find_first_of(".e") == std::string::npos &&
                   std::fabs(value - std::stod(want)) < 1.0) {
            found = formOf(integerForFraction);
        } else {
            return std::nullopt; // another value: not a matter of form
        }
    }
    return found;
}

// The last line of standard error that says something.
std::string lastLine(const std::string& errors)
{
    // Lines holding only blanks, tabs or '\r' are skipped, so a trailing empty line does not hide
    // the message.
    std::istringstream lines(errors);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            last = line;
        }
    }
    return last;
}

bool showsAnException(const std::string& errors)
{
    // Python's traceback header and the texts written for an uncaught exception are looked for
    // anywhere in standard error, whatever the exit status.
    return errors.find("Traceback (most recent call last)") != std::string::npos ||
           errors.find("terminate called") != std::string::npos ||
           errors.find("Exception in thread") != std::string::npos;
}

// The output ends with a text of the expected output written three times or more in a row.
bool endsRepeating(const std::string& output, const std::string& expected)
{
    // Each unit length from 5 to 200 is taken from the end of the output, with room for three
    // copies. The copies that end the output are counted back to back. A cut-off message still
    // matches through a rotation: in output "Again: Again: Again: Ag", the unit of 7 is "ain: Ag",
    // and turning it by 5 gives "Again: ", which the expected output contains.
    for (std::size_t length = 5; length <= 200 && 3 * length <= output.size(); ++length) {
        const std::string unit = output.substr(output.size() - length);
        int repeats = 1;
        std::size_t at = output.size() - length;
        while (at >= length && output.compare(at - length, length, unit) == 0) {
            ++repeats;
            at -= length;
        }
        // The output may stop inside a message: any rotation of the unit may be the message.
        for (std::size_t turn = 0; repeats >= 3 && turn < length; ++turn) {
            if (expected.find(unit.substr(turn) + unit.substr(0, turn)) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

bool hasLineOfSeveralAnswers(const std::string& input)
{
    std::istringstream lines(input);
    std::string line;
    // True as soon as one line holds two or more words separated by whitespace.
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        int count = 0;
        while (words >> word) {
            ++count;
        }
        if (count >= 2) {
            return true;
        }
    }
    return false;
}

// The order of the checks decides which rule is named when several fit. A held-back prompt comes
// first. A line of several answers comes before a crash, so a run that crashed or stopped early on
// such input is put down to whole-line reading. The rules that compare whole texts come last, and
// only for wrong output.
std::optional<Diagnosis> mistakeOfForm(const DialogueCase& dialogueCase, const CaseOutcome& outcome)
{
    const std::string& expected = outcome.expected;
    const std::string& output = outcome.output;
    const bool exact = !dialogueCase.outputIsBeginning;
    if (outcome.promptHeldBack) {
        return formOf(promptNotFlushed);
    }
    // The output is a proper beginning of the expected output: "a\n" against "a\nb\n".
    const bool endedEarly =
        output.size() < expected.size() && expected.compare(0, output.size(), output) == 0;
    if (hasLineOfSeveralAnswers(allInputOf(dialogueCase)) &&
        (outcome.verdict == Verdict::Crashed || showsAnException(outcome.errors) ||
         (endedEarly && outcome.verdict != Verdict::Passed))) {
        return formOf(wholeLineReading);
    }
    if (outcome.verdict == Verdict::Crashed || showsAnException(outcome.errors)) {
        const std::string said = lastLine(outcome.errors);
        return formOf(crashOrException, said.empty() ? "" : ": " + said);
    }
    // Only an output longer than the expected one can end in a retry message written without end.
    if ((outcome.verdict == Verdict::OutputLimit || outcome.verdict == Verdict::WrongOutput) &&
        output.size() > expected.size() && endsRepeating(output, expected)) {
        return formOf(endlessRetry);
    }
    // Named only when the case expects exit status 0.
    if (outcome.verdict == Verdict::WrongExitStatus && dialogueCase.status == 0) {
        return formOf(nonZeroExitStatus);
    }
    // The remaining rules compare the whole output with the whole expected text, which holds only
    // when the case requires its exact output.
    if (outcome.verdict != Verdict::WrongOutput || !exact) {
        return std::nullopt;
    }
    if (output == expected + "\n" || output == expected + "\r\n") {
        return formOf(extraLineBreak);
    }
    // Every "\n" written as "\r\n": "a\nb\n" becomes "a\r\nb\r\n". Without a "\n" in the expected
    // text, the replacement would change nothing.
    if (expected.find('\n') != std::string::npos && output == replacedAll(expected, "\n", "\r\n")) {
        return formOf(windowsLineEnds);
    }
    // blankMissing is checked before otherBlanks because both fit a missing blank, and the
    // narrower rule is named first.
    if (output.size() < expected.size() && onlyBlanksMissing(output, expected)) {
        return formOf(blankMissing);
    }
    // Fits an extra blank or a tab where the expected text has a blank: "Age:  5" against "Age:
    // 5".
    if (without(output, " \t") == without(expected, " \t")) {
        return formOf(otherBlanks);
    }
    return numberWrittenOtherwise(expected, output);
}

// The output that the known mistake `name` gives on the case, if it shows there.
const std::string* outputOf(const DialogueCase& dialogueCase, const std::string& name)
{
    // Returns the first recorded output for the name, or null when that mistake records no output
    // for this case. The pointer points into the case and is valid only while the case lives.
    for (const auto& [mistake, output] : dialogueCase.mistakeOutputs) {
        if (mistake == name) {
            return &output;
        }
    }
    return nullptr;
}

} // namespace

// The known mistakes come first and the rules of form after them. smallestSet tries combinations
// in this order, so where sets tie, it prefers the earlier candidates.
MistakeSets::MistakeSets(const std::vector<KnownMistake>& knownMistakes)
{
    for (const KnownMistake& known : knownMistakes) {
        candidates.push_back({{known.name, known.hint, false, {}, {}}, true, {}});
    }
    for (const auto& [name, hint] : mistakesOfForm()) {
        candidates.push_back({{name, hint, true, {}, {}}, true, {}});
    }
}

void MistakeSets::take(const DialogueCase& dialogueCase, const CaseOutcome& outcome)
{
    // A failed run with a negative status counts as stopped.
    const bool stopped = !outcome.passed() && outcome.status < 0;
    const std::optional<Diagnosis> form =
        outcome.passed() ? std::nullopt : mistakeOfForm(dialogueCase, outcome);
    caseNames.push_back(dialogueCase.name);
    // A stopped run's output depends on when it was stopped, which no known mistake can
    // explain; a rule of form that fits it does, and then it is one of the cases to explain.
    needsExplaining.push_back(!outcome.passed() && (!stopped || form.has_value()));
    // Every candidate gets one entry per case, so `explains` stays aligned with caseNames and
    // needsExplaining. A known mistake with no output on this case, or any known mistake on a
    // stopped run, explains nothing and keeps its consistency. Where it does show, a pass or a
    // different output makes it inconsistent for good.
    for (Candidate& candidate : candidates) {
        bool explains = false;
        if (candidate.mistake.ofForm) {
            explains = form && form->mistake == candidate.mistake.name;
        } else if (const std::string* gives = outputOf(dialogueCase, candidate.mistake.name);
                   gives != nullptr && !stopped) {
            explains = !outcome.passed() && *gives == outcome.output;
            candidate.consistent = candidate.consistent && explains;
        }
        candidate.explains.push_back(explains);
    }
}

namespace {

// The largest set looked for: beyond a few mistakes at once, a submission is better read case by
// case.
constexpr std::size_t largestSet = 4;

// The first combination of `size` of `count` indices after `chosen`, in lexicographic order;
// false after the last.
bool nextCombination(std::vector<std::size_t>& chosen, std::size_t count)
{
    // Finds the rightmost index that can still grow (its largest value is count - size + i),
    // raises it by one and sets the later ones to follow it. With count 4 and size 2, {0,3}
    // becomes {1,2}, and {2,3} gives false. The caller keeps size no larger than count.
    const std::size_t size = chosen.size();
    for (std::size_t i = size; i-- > 0;) {
        if (chosen[i] < count - size + i) {
            ++chosen[i];
            for (std::size_t j = i + 1; j < size; ++j) {
                chosen[j] = chosen[j - 1] + 1;
            }
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<ExplainingMistake> MistakeSets::smallestSet() const
{
    // The mistakes that may be in a set: those that explain a case that needs it, and, for a known
    // mistake, fail no case where it shows.
    std::vector<const Candidate*> usable;
    // A candidate is usable only if it explains at least one case that needs explaining and, for a
    // known mistake, is consistent.
    for (const Candidate& candidate : candidates) {
        bool explainsOne = false;
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            explainsOne = explainsOne || (needsExplaining[i] && candidate.explains[i]);
        }
        if (explainsOne && candidate.consistent) {
            usable.push_back(&candidate);
        }
    }
    // The cases each explains, of those that need it: two with the same explain the same.
    const auto neededBy = [this](const Candidate& candidate) {
        std::vector<bool> needed(caseNames.size(), false);
        for (std::size_t i = 0; i < caseNames.size(); ++i) {
            needed[i] = needsExplaining[i] && candidate.explains[i];
        }
        return needed;
    };
    // Sizes are tried in increasing order, so the first exact set found is a smallest one. Within
    // a size, lexicographic order picks the earliest candidates.
    for (std::size_t size = 1; size <= std::min(largestSet, usable.size()); ++size) {
        std::vector<std::size_t> chosen(size);
        for (std::size_t i = 0; i < size; ++i) {
            chosen[i] = i;
        }
        do {
            bool exact = true;
            for (std::size_t i = 0; i < caseNames.size() && exact; ++i) {
                int explainedBy = 0;
                for (const std::size_t index : chosen) {
                    explainedBy += usable[index]->explains[i] ? 1 : 0;
                }
                // Every case that needs explaining must be explained by exactly one chosen
                // candidate; cases that need none impose nothing.
                exact = !needsExplaining[i] || explainedBy == 1;
            }
            if (!exact) {
                // In a do-while loop, continue jumps to the condition, so the next combination is
                // tried.
                continue;
            }
            std::vector<ExplainingMistake> found;
            for (const std::size_t index : chosen) {
                ExplainingMistake mistake = usable[index]->mistake;
                const std::vector<bool> needed = neededBy(*usable[index]);
                for (std::size_t i = 0; i < caseNames.size(); ++i) {
                    if (needed[i]) {
                        mistake.cases.push_back(caseNames[i]);
                    }
                }
                // Usable candidates outside the set that explain exactly the same needed cases are
                // listed as alternatives, in candidate order.
                for (const Candidate* other : usable) {
                    if (other != usable[index] && neededBy(*other) == needed) {
                        mistake.sameOutput.push_back(other->mistake.name);
                    }
                }
                found.push_back(mistake);
            }
            return found;
        } while (nextCombination(chosen, usable.size()));
    }
    // Also returned when no case needs explaining, because then no candidate is usable.
    return {};
}

std::optional<Diagnosis> diagnose(const DialogueCase& dialogueCase, const CaseOutcome& outcome,
                                  const std::vector<KnownMistake>& knownMistakes)
{
    if (outcome.passed()) {
        return std::nullopt;
    }
    std::optional<Diagnosis> found;
    // Every known mistake whose recorded output equals the output is collected; the first declared
    // is named and the rest go to sameOutput. Unlike take, stopped runs are not excluded here.
    for (const KnownMistake& mistake : knownMistakes) {
        const std::string* gives = outputOf(dialogueCase, mistake.name);
        if (gives == nullptr || *gives != outcome.output) {
            continue;
        }
        if (found) {
            found->sameOutput.push_back(mistake.name);
        } else {
            found = Diagnosis{mistake.name, mistake.hint, false, {}};
        }
    }
    // The rules of form are consulted only when no known mistake matches.
    return found ? found : mistakeOfForm(dialogueCase, outcome);
}

std::vector<std::pair<std::string, std::string>> mistakesOfForm()
{
    // The order here is the order the rules of form take among MistakeSets' candidates.
    return {extraLineBreak,   windowsLineEnds,    blankMissing,     otherBlanks,
            numberFormat,     integerForFraction, promptNotFlushed, nonZeroExitStatus,
            crashOrException, endlessRetry,       wholeLineReading};
}

std::string generalHintOf(const std::string& mistakeOfForm)
{
    // Returns the hint without any detail that formOf may add, or an empty string for a name that
    // is not a rule of form.
    for (const auto& [name, hint] : mistakesOfForm()) {
        if (name == mistakeOfForm) {
            return hint;
        }
    }
    return "";
}

std::string languageOf(const std::string& submission)
{
    const auto endsWith = [&](const std::string& ending) {
        // The name must be strictly longer than the ending, so a name that is just ".c" gives the
        // empty language: "sum.c" gives "c".
        return submission.size() > ending.size() &&
               submission.compare(submission.size() - ending.size(), ending.size(), ending) == 0;
    };
    if (endsWith(".c")) {
        return "c";
    }
    if (endsWith(".py")) {
        return "python";
    }
    return "";
}

std::vector<KnownMistake> withHintsFor(std::vector<KnownMistake> knownMistakes,
                                       const std::string& language)
{
    // The list is taken by value and returned changed. Where several hints are given for the
    // language, the last one wins; a mistake with none keeps its default hint.
    for (KnownMistake& mistake : knownMistakes) {
        for (const auto& [hintLanguage, hint] : mistake.languageHints) {
            if (hintLanguage == language) {
                mistake.hint = hint;
            }
        }
    }
    return knownMistakes;
}
