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

} // namespace
