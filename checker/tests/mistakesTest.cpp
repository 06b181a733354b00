// The diagnosis of a failing case: each mistake of form by its rule, and a known mistake only
// when it gives the output exactly.
#include <gtest/gtest.h>

#include "diagnosis/mistakes.h"

namespace {

const std::string prompt = "Nhap so dien: ";
const std::string amount = "So tien phai tra la: ";

struct Failure {
    std::string name;
    std::string input;
    std::string expected;
    std::string output;
    Verdict verdict;
    std::string errors;
    bool promptHeldBack;
    std::string mistake; // the mistake that must be named, or empty for none
};

void PrintTo(const Failure& failure, std::ostream* os)
{
    *os << failure.name;
}

const Failure failures[] = {
    {"ExtraLineBreak", "20\n", prompt + amount + "32648 dong", prompt + amount + "32648 dong\n",
     Verdict::WrongOutput, "", false, "ExtraLineBreak"},
    {"WindowsLineEnds", "", "a\nb\n", "a\r\nb\r\n", Verdict::WrongOutput, "", false,
     "WindowsLineEnds"},
    {"BlankMissing", "20\n", prompt + amount + "32648 dong",
     "Nhap so dien:" + amount + "32648 dong", Verdict::WrongOutput, "", false, "BlankMissing"},
    {"OtherBlanks", "20\n", prompt + amount + "32648 dong", prompt + amount + "32648\tdong",
     Verdict::WrongOutput, "", false, "OtherBlanks"},
    {"FixedDecimals", "20\n", prompt + amount + "32648 dong", prompt + amount + "32648.00 dong",
     Verdict::WrongOutput, "", false, "NumberFormat"},
    {"FixedNotationForAMillion", "450\n", prompt + amount + "1.02663e+06 dong",
     prompt + amount + "1026627.8 dong", Verdict::WrongOutput, "", false, "NumberFormat"},
    {"IntegerForFraction", "50.5\n", prompt + amount + "82463.1 dong",
     prompt + amount + "82463 dong", Verdict::WrongOutput, "", false, "IntegerForFraction"},
    {"AnotherValueIsNoMatterOfForm", "50.5\n", prompt + amount + "82463.1 dong",
     prompt + amount + "82463.2 dong", Verdict::WrongOutput, "", false, ""},
    {"AnotherValueWithMoreDigits", "50.5\n", prompt + amount + "82463.1 dong",
     prompt + amount + "82463.16 dong", Verdict::WrongOutput, "", false, ""},
    {"PromptNotFlushed", "20\n", prompt, prompt + amount + "0 dong", Verdict::WrongOutput, "", true,
     "PromptNotFlushed"},
    {"NonZeroExitStatus", "20\n", prompt + amount + "32648 dong", prompt + amount + "32648 dong",
     Verdict::WrongExitStatus, "", false, "NonZeroExitStatus"},
    {"Crash", "20\n", prompt + amount + "32648 dong", prompt, Verdict::Crashed, "", false,
     "CrashOrException"},
    {"PythonException", "abc\n20\n", prompt + amount + "32648 dong", prompt, Verdict::WrongOutput,
     "Traceback (most recent call last):\n  File \"x.py\"\nValueError: could not convert\n", false,
     "CrashOrException"},
    {"EndlessRetry", "-3\n", prompt + "Khong hop le: ",
     prompt + "Khong hop le: Khong hop le: Khong hop le: Khong hop le: Khong h",
     Verdict::WrongOutput, "", false, "EndlessRetry"},
    {"WholeLineReading", "3 4\n", "first: second: sum 7", "first: ", Verdict::WrongOutput, "",
     false, "WholeLineReading"},
    {"SomethingElse", "20\n", prompt + amount + "32648 dong", "Hello", Verdict::WrongOutput, "",
     false, ""},
};

class FormMistake : public testing::TestWithParam<Failure> {};

TEST_P(FormMistake, IsNamedByItsRule)
{
    const Failure& failure = GetParam();
    DialogueCase dialogueCase;
    dialogueCase.input = failure.input;
    dialogueCase.output = failure.expected;
    CaseOutcome outcome;
    outcome.verdict = failure.verdict;
    outcome.expected = failure.expected;
    outcome.output = failure.output;
    outcome.errors = failure.errors;
    outcome.promptHeldBack = failure.promptHeldBack;
    outcome.status = failure.verdict == Verdict::WrongExitStatus ? 1 : 0;
    const std::optional<Diagnosis> diagnosis = diagnose(dialogueCase, outcome, {});
    EXPECT_EQ(diagnosis ? diagnosis->mistake : "", failure.mistake);
    if (diagnosis) {
        EXPECT_TRUE(diagnosis->ofForm);
        EXPECT_FALSE(diagnosis->hint.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Checker, FormMistake, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure>& param) {
                             return param.param.name;
                         });

TEST(KnownMistake, IsNamedOnlyWhenItGivesTheOutputExactly)
{
    DialogueCase dialogueCase;
    dialogueCase.input = "57.81762\n";
    dialogueCase.output = prompt + amount + "94802.8 dong";
    dialogueCase.mistakeOutputs = {{"FactorAsFloat", prompt + amount + "94802.9 dong"},
                                   {"TiersInDouble", prompt + amount + "94802.9 dong"},
                                   {"NoFactor", prompt + amount + "86184.4 dong"}};
    // Declared simplest first: where two give the same output, the first is named.
    const std::vector<KnownMistake> known = {
        {"TiersInDouble", "the tiers in double"},
        {"FactorAsFloat", "1.1f"},
        {"NoFactor", "no factor"},
    };
    CaseOutcome outcome;
    outcome.verdict = Verdict::WrongOutput;
    outcome.expected = dialogueCase.output;

    outcome.output = prompt + amount + "94802.9 dong";
    std::optional<Diagnosis> diagnosis = diagnose(dialogueCase, outcome, known);
    ASSERT_TRUE(diagnosis);
    EXPECT_EQ(diagnosis->mistake, "TiersInDouble");
    EXPECT_EQ(diagnosis->hint, "the tiers in double");
    EXPECT_FALSE(diagnosis->ofForm);

    outcome.output = prompt + amount + "86184.4 dong";
    diagnosis = diagnose(dialogueCase, outcome, known);
    ASSERT_TRUE(diagnosis);
    EXPECT_EQ(diagnosis->mistake, "NoFactor");

    // One byte more is another output: no known mistake is named for it.
    outcome.output = prompt + amount + "86184.4 dong!";
    EXPECT_FALSE(diagnose(dialogueCase, outcome, known));
}

// The smallest set of mistakes behind a submission ("!" before an output: its run was stopped).
// Three cases, each with what the known
// mistakes give there: A shows in the first two, B in the third, C gives what A gives, and D
// shows in the first only, but also in the third with an output that is not B's.
struct Submission {
    std::string name;
    std::vector<std::string> outputs; // by case; "=" for the expected output (the case passed)
    std::string named;                // the set: "A(First,Second) B(Third)", with "/C" for ties
};

void PrintTo(const Submission& submission, std::ostream* os)
{
    *os << submission.name;
}

const std::string expectedOf[] = {"one", "two", "three"};

const Submission submissions[] = {
    // A alone explains every failing case; C gives the same outputs in every case.
    {"OneKnownMistake", {"a1", "a2", "="}, "A(First,Second)/C"},
    {"TwoKnownMistakes", {"a1", "a2", "b3"}, "A(First,Second)/C B(Third)"},
    // A known mistake with a mistake of form: a line break after the third output.
    {"KnownAndOfForm", {"a1", "a2", "three\n"}, "A(First,Second)/C ExtraLineBreak(Third)"},
    {"OfFormAlone", {"one\n", "two\n", "three\n"}, "ExtraLineBreak(First,Second,Third)"},
    // A run stopped ("!") that a rule of form fits is a failing case to explain too.
    {"StoppedButOfForm", {"a1", "a2", "!three\n"}, "A(First,Second)/C ExtraLineBreak(Third)"},
    // One that no rule fits needs no explanation: its output depends on when it was stopped.
    {"StoppedAndUnexplained", {"a1", "a2", "!x"}, "A(First,Second)/C"},
    // A shows in the first case only: it would have failed the second too.
    {"PartOfAKnownMistake", {"a1", "=", "b3"}, ""},
    // D shows in the first case, and the third is another output than D's: D is not behind it.
    {"AnOutputNoMistakeGives", {"d1", "=", "x"}, ""},
    {"NothingFailed", {"=", "=", "="}, ""},
};

class MistakeSet : public testing::TestWithParam<Submission> {};

TEST_P(MistakeSet, IsTheSmallestThatExplainsEveryFailingCase)
{
    const std::vector<KnownMistake> known = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}};
    const std::string names[] = {"First", "Second", "Third"};
    const std::vector<std::vector<std::pair<std::string, std::string>>> gives = {
        {{"A", "a1"}, {"C", "a1"}, {"D", "d1"}},
        {{"A", "a2"}, {"C", "a2"}},
        {{"B", "b3"}, {"D", "d3"}}};
    MistakeSets sets(known);
    for (std::size_t i = 0; i < 3; ++i) {
        DialogueCase dialogueCase;
        dialogueCase.name = names[i];
        dialogueCase.output = expectedOf[i];
        dialogueCase.mistakeOutputs = gives[i];
        CaseOutcome outcome;
        std::string output = GetParam().outputs[i];
        const bool stopped = output.front() == '!';
        outcome.status = stopped ? -1 : 0;
        output = stopped ? output.substr(1) : output;
        outcome.expected = expectedOf[i];
        outcome.output = output == "=" ? expectedOf[i] : output;
        outcome.verdict = output == "=" ? Verdict::Passed : Verdict::WrongOutput;
        sets.take(dialogueCase, outcome);
    }
    std::string named;
    for (const ExplainingMistake& mistake : sets.smallestSet()) {
        named += (named.empty() ? "" : " ") + mistake.name + "(";
        for (std::size_t i = 0; i < mistake.cases.size(); ++i) {
            named += (i == 0 ? "" : ",") + mistake.cases[i];
        }
        named += ")";
        for (const std::string& other : mistake.sameOutput) {
            named += "/" + other;
        }
        EXPECT_EQ(mistake.ofForm, mistake.name == "ExtraLineBreak");
    }
    EXPECT_EQ(named, GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(Checker, MistakeSet, testing::ValuesIn(submissions),
                         [](const testing::TestParamInfo<Submission>& param) {
                             return param.param.name;
                         });

} // namespace
