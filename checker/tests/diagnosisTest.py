#!/usr/bin/env python3
"""Tests that the check names the likely mistake of each deliberately wrong version: those written
with a mistake of form, in every report format, per case and once for the submission when one
cause is behind its failing cases; and each known mistake's wrong version, by its name.

    diagnosisTest.py SUITECHECK SOURCE_DIR BUILD_DIR [CHECK_OPTION...]

The check options are for the wrong versions of the build under test (--memory-limit 0 under
AddressSanitizer).
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

suitecheck, root, build = sys.argv[1:4]
build_options = sys.argv[4:]
wrong = os.path.join(build, "checker", "tests")
hostile = os.path.join(root, "checker", "tests", "hostile", "hostile.cases")
failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAILED: " + what + ("\n" + str(detail) if detail else ""))


def check(*arguments):
    run = subprocess.run([suitecheck, "--suite", root] + build_options + list(arguments),
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return run.stdout.decode("utf-8", errors="replace")


# (wrong version, exercise, options, {case: mistake it must name}, mistake of the submission)
versions = [
    (os.path.join(wrong, "extraLineBreak"), "powerbill", [],
     {"Zero": "ExtraLineBreak", "PrecisionOfTierSix": "ExtraLineBreak"}, "ExtraLineBreak"),
    (os.path.join(wrong, "fixedDecimals"), "powerbill", [],
     {"FirstTier": "NumberFormat", "MillionInScientificNotation": "NumberFormat"},
     "NumberFormat"),
    (os.path.join(wrong, "returnsOne"), "powerbill", [], {"Zero": "NonZeroExitStatus"},
     "NonZeroExitStatus"),
    (os.path.join(wrong, "promptWithoutBlank"), "powerbill", [],
     {"Zero": "BlankMissing", "NegativeThenValid": "BlankMissing"}, "BlankMissing"),
    (os.path.join(wrong, "endlessRetry"), "powerbill", ["--all"],
     {"InputEndsAfterNegative": "EndlessRetry"}, None),
    (os.path.join(root, "checker", "tests", "wrongVersions", "wholeLine.py"), "addpair", [],
     {"BothOnOneLine": "WholeLineReading"}, "WholeLineReading"),
    (os.path.join(wrong, "hostile", "unflushedPrompt"), hostile, [], {"Three": "PromptNotFlushed"},
     "PromptNotFlushed"),
    (os.path.join(wrong, "hostile", "crashesAfterAnswer"), hostile, [],
     {"One": "CrashOrException"}, "CrashOrException"),
]

for program, exercise, options, named, common in versions:
    name = os.path.basename(program)
    report = json.loads(check("--format", "json", *options, exercise, program))
    submission = report["submissions"][0]
    cases = {c["name"]: c for c in submission["cases"]}
    for case, mistake in named.items():
        got = cases.get(case, {})
        expect("%s: %s names %s" % (name, case, mistake), got.get("mistake") == mistake
               and got.get("hint"), got)
    expect("%s: the submission's mistake" % name, submission["mistake"] == common
           and (common is None) == (submission["hint"] is None), submission["mistake"])
    passed = [c for c in submission["cases"] if c["verdict"] == "passed"]
    expect("%s: no mistake for a case that passed" % name,
           all(c["mistake"] is None for c in passed))

    # Text: the mistake once, however many cases it is behind.
    text = check(*options, exercise, program)
    first = next(iter(named.values()))
    expect("%s: the text names %s once" % (name, first),
           text.count("(%s)\n" % first) == (2 if common else 1), text)
    if common:
        expect("%s: the cause of the submission in the text" % name,
               "failing case" in text and text.splitlines()[-2].endswith("(%s)" % common),
               text.splitlines()[-3:])

    # JUnit: in the failure's message.
    tree = ElementTree.fromstring(check("--format", "junit", *options, exercise, program))
    messages = [f.get("message") for f in tree.iter("failure")]
    expect("%s: JUnit failure messages name %s" % (name, first),
           any("likely mistake: " in m and "(%s)" % first in m for m in messages), messages)


def catalogue(program):
    """The known mistakes of a program's cases file, in the order declared, and for each case
    what each mistake gives there (a mistake without a gives line passes the case)."""
    with open(os.path.join(root, program, "tests", "dialogue.cases"), encoding="utf-8") as file:
        lines = file.read().splitlines()
    mistakes, cases = [], []
    for number, line in enumerate(lines):
        words = line.split(" ", 2)
        if words[0] == "mistake":
            mistakes.append(words[1])
        elif words[0] in ("case", "conversation"):
            cases.append({})
        elif words[0] == "gives":
            value = words[2]
            for more in lines[number + 1:]:
                if not more[:1].isspace():
                    break
                value += more.strip()
            cases[-1][words[1]] = value
    return mistakes, cases


def cannot_tell_apart(mistakes, cases):
    """The pairs of mistakes that give the same output, or pass, on every case."""
    return [(first, second) for i, first in enumerate(mistakes) for second in mistakes[i + 1:]
            if all(gives.get(first) == gives.get(second) for gives in cases)]


# What the cases tell apart, measured from the gives lines, and stated on the checker's page: per
# exercise, its mistakes, how many the cases tell from every other, and the pairs they cannot.
programs = ["powerbill", "cabfare", "gradeband", "monthname", "notechange", "addpair",
            "divisorlist", "rosterdesk"]
measured = {}
for program in programs:
    mistakes, cases = catalogue(program)
    tied = cannot_tell_apart(mistakes, cases)
    apart = [m for m in mistakes if not any(m in pair for pair in tied)]
    measured[program] = (mistakes, len(apart), tied)
with open(os.path.join(root, "checker", "README.md"), encoding="utf-8") as file:
    page = file.read()
listed, stated = {}, {}
for row in page.splitlines():
    cells = [cell.strip().strip("`") for cell in row.strip("|").split("|")]
    if len(cells) == 3 and cells[0] in programs:
        listed.setdefault(cells[0], []).append(cells[1])
    elif len(cells) == 4 and cells[0] in programs:
        pairs = [] if cells[3] == "none" else [
            tuple(name.strip(" `") for name in pair.split(" and "))
            for pair in cells[3].split(";")]
        stated[cells[0]] = (int(cells[1]), int(cells[2]), pairs)
for program, (mistakes, apart, tied) in measured.items():
    expect("the checker's page lists %s's known mistakes as its cases file declares them" % program,
           listed.get(program) == mistakes, (listed.get(program), mistakes))
    expect("the checker's page states what %s's cases tell apart" % program,
           stated.get(program) == (len(mistakes), apart, tied),
           (stated.get(program), (len(mistakes), apart, tied)))

# Each known mistake's wrong version is named after its mistake, for the whole submission; where
# the cases cannot tell it from one declared before it, after both, that one first.
for program, (mistakes, apart, tied) in measured.items():
    for mistake in mistakes:
        version = os.path.join(build, program, "mistakes", mistake)
        report = json.loads(check("--all", "--format", "json", program, version))
        submission = report["submissions"][0]
        named = [submission["mistake"]] + submission["same_outputs"]
        first = next((a for a, b in tied if b == mistake), mistake)
        expect("%s's wrong version %s is named after its mistake" % (program, mistake),
               named[0] == first and mistake in named, named)

# The learners' languages: a version in C that computes in double, read with %lf, and one in
# Python that computes in its float, a double (and reads whole lines), are named after that
# precision mistake, with its hint said for their language.
wrong_sources = os.path.join(root, "checker", "tests", "wrongVersions")
for source, program, language_word in [("powerbillInDouble.c", "powerbill", "%lf"),
                                       ("gradebandInPythonFloat.py", "gradeband", "struct.pack")]:
    submission = json.loads(check("--format", "json", program,
                                  os.path.join(wrong_sources, source)))["submissions"][0]
    named = {m["mistake"]: m["hint"] for m in submission["mistakes"]}
    expect("%s is named after its precision mistake, with its language's hint" % source,
           language_word in named.get("EverythingInDouble", ""), submission["mistakes"])

# A version written to the exercise as it was set passes every exercise case, and --all names the
# suite's choices it does not follow, together, each with the suite's cases it explains.
as_set = {
    "cabfare": {"NegativeFare": ["NegativeIsRefused", "TwoNegativesInARow",
                                 "InputEndsAfterNegative", "RefusedLastAnswerWithoutLineBreak",
                                 "RetryAfterRefusalAndAfterNotANumber"],
                "InfiniteFare": ["NextAboveIsRefused", "FareWouldOverflow"],
                "NegativeZeroFare": ["NegativeZeroIsZero"]},
    "powerbill": {"InfiniteAmount": ["NextAboveIsRefused", "AmountWouldOverflow"],
                  "NegativeZeroAmount": ["NegativeZeroIsZero"]},
    "notechange": {"NotMultipleAccepted": ["NotAMultipleOfFiveHundred", "InputEndsAfterRefusal",
                                           "RefusedLastAnswerWithoutLineBreak",
                                           "RetryAfterEachRefusal"],
                   "ThousandsInFloat": ["LargeAmountCountsExactly"]},
}
for program, mendings in as_set.items():
    version = os.path.join(build, program, "mistakes", "AsSet")
    submission = json.loads(check("--all", "--format", "json", program,
                                  version))["submissions"][0]
    exercise = submission["exercise"]
    expect("%s as set passes every exercise case" % program,
           exercise["passed"] == exercise["total"], exercise)
    named = {m["mistake"]: sorted(m["cases"]) for m in submission["mistakes"]}
    expect("%s as set: --all names the suite's choices it does not follow" % program,
           named == {name: sorted(cases) for name, cases in mendings.items()}, named)
    text = check("--all", program, version)
    expect("%s as set: the text names the mistakes together" % program,
           "behind the failing cases, %d mistakes at once:" % len(mendings) in text, text)

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
