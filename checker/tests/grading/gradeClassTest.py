#!/usr/bin/env python3
"""Tests of grading a class with the check: submissions in C++, C and Python, a folder, a source
that does not compile, a file that cannot start and a program that writes bytes no report can
hold as they are. Every report format is read back with a real parser, and the fields of the
graders' formats (Gradescope's results.json, GitHub Classroom's reporter result, JUnit's
totals) are checked against those their documentation lists. The cases carry points (Small
and Zero 1 by default, TwoRefusedInARow 3, AnswerAfterPrompt 2, the suite's EndOfInput 2).

    gradeClassTest.py SUITECHECK SOURCE_DIR SCRATCH_DIR
"""
import csv
import io
import json
import os
import shutil
import subprocess
import signal
import sys
import time
import xml.etree.ElementTree as ElementTree

suitecheck, root, scratch = sys.argv[1:4]
cases = os.path.join(root, "checker", "tests", "grading", "twice.cases")
failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAILED: " + what + ("\n" + str(detail) if detail else ""))


RIGHT_CXX = r"""#include <iostream>
// Asks again while the number is below 0; at the end of input, says so and fails.
long long ask(const char* prompt)
{
    std::cout << prompt;
    long long number = 0;
    if (!(std::cin >> number)) {
        std::cerr << "no number\n";
        std::exit(1);
    }
    return number;
}
int main()
{
    long long number = ask("Nhap so: ");
    while (number < 0) {
        number = ask("So am, nhap lai: ");
    }
    std::cout << "Gap doi: " << 2 * number;
}
"""

RIGHT_C = r"""#include <stdio.h>
#include <stdlib.h>
static long long ask(const char* prompt)
{
    long long number = 0;
    printf("%s", prompt);
    fflush(stdout);
    if (scanf("%lld", &number) != 1) {
        fprintf(stderr, "no number\n");
        exit(1);
    }
    return number;
}
int main(void)
{
    long long number = ask("Nhap so: ");
    while (number < 0) {
        number = ask("So am, nhap lai: ");
    }
    printf("Gap doi: %lld", 2 * number);
    return 0;
}
"""

RIGHT_PYTHON = r"""import sys
def ask(prompt):
    sys.stdout.write(prompt)
    sys.stdout.flush()
    line = sys.stdin.readline()
    if not line:
        sys.stderr.write("no number\n")
        sys.exit(1)
    return int(line)
number = ask("Nhap so: ")
while number < 0:
    number = ask("So am, nhap lai: ")
sys.stdout.write("Gap doi: %d" % (FACTOR * number))
"""

FOLDER_MAIN = r"""#include <iostream>
#include "twice.h"
int main()
{
    long long number = 0;
    std::cout << "Nhap so: ";
    if (!(std::cin >> number)) { std::cerr << "no number\n"; return 1; }
    while (number < 0) {
        std::cout << "So am, nhap lai: ";
        if (!(std::cin >> number)) { std::cerr << "no number\n"; return 1; }
    }
    std::cout << "Gap doi: " << twice(number);
}
"""

# Bytes that no report format can hold as they are: NUL, invalid UTF-8, control characters,
# quotes, the end of an XML CDATA section, markup.
HOSTILE_BYTES = r"""import sys
sys.stdout.buffer.write(b'Nhap so: \x00\xff\xfe\xc3 "q" \'a\' ]]> &amp; <x> \x01\x1b[31m\r\n,;')
sys.stderr.buffer.write(b'\x00\xff]]><err>\n')
"""


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    if executable:
        os.chmod(path, 0o755)


shutil.rmtree(scratch, ignore_errors=True)
group = os.path.join(scratch, "class")
write(os.path.join(group, "anna.cpp"), RIGHT_CXX)
write(os.path.join(group, "bao.c"), RIGHT_C)
write(os.path.join(group, "chi.py"), RIGHT_PYTHON.replace("FACTOR", "2"))
write(os.path.join(group, "dung", "main.cpp"), FOLDER_MAIN)
write(os.path.join(group, "dung", "twice.h"), "long long twice(long long number);\n")
write(os.path.join(group, "dung", "twice.cpp"),
      '#include "twice.h"\nlong long twice(long long number) { return 2 * number; }\n')
write(os.path.join(group, "em.cpp"), "int main() { return oops; }\n")
write(os.path.join(group, "giang.py"), RIGHT_PYTHON.replace("FACTOR", "3"))
write(os.path.join(group, "hoa.sh"), "#!/bin/sh\necho hello\n")
write(os.path.join(group, 'lan, "the second".py'), RIGHT_PYTHON.replace("FACTOR", "2"))
write(os.path.join(group, "khanh.py"), HOSTILE_BYTES)

order = ["anna.cpp", "bao.c", "chi.py", "dung", "em.cpp", "giang.py", "hoa.sh",
         'lan, "the second".py', "khanh.py"]
statuses = {"anna.cpp": "passed", "bao.c": "passed", "chi.py": "passed", "dung": "passed",
            "em.cpp": "not-built", "giang.py": "failed", "hoa.sh": "not-started",
            'lan, "the second".py': "passed", "khanh.py": "failed"}


def check(*arguments):
    """Runs the check in the class's folder; its exit status, standard output and error."""
    run = subprocess.run([suitecheck, "--suite", root] + list(arguments), cwd=group,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return run.returncode, run.stdout, run.stderr


# JSON: one document, every field, the submissions in the order given.
status, out, _ = check("--all", "--format", "json", cases, *order)
expect("json: exit status 1 when anything failed", status == 1, status)
try:
    report = json.loads(out.decode("utf-8"))
except ValueError as error:
    report = None
    expect("json: the report parses", False, error)
if report:
    expect("json: version", report["version"] == 1)
    expect("json: exercise as given", report["exercise"] == cases)
    names = [s["submission"] for s in report["submissions"]]
    expect("json: submissions in the order given", names == order, names)
    for submission in report["submissions"]:
        name = submission["submission"]
        expect("json: status of " + name, submission["status"] == statuses[name],
               submission["status"])
    by_name = {s["submission"]: s for s in report["submissions"]}
    anna = by_name["anna.cpp"]
    expect("json: counts and scores",
           anna["exercise"] == {"passed": 4, "total": 4, "score": 7, "max_score": 7}
           and anna["suite"] == {"passed": 1, "total": 1, "score": 2, "max_score": 2}, anna)
    giang_json = by_name["giang.py"]
    expect("json: a score is the points of the cases passed, of all the points",
           (giang_json["score"], giang_json["max_score"]) == (3, 9)
           and [(c["score"], c["max_score"]) for c in giang_json["cases"]]
           == [(0, 1), (1, 1), (0, 3), (0, 2), (2, 2)], giang_json)
    expect("json: a submission not built scores 0 of all the points",
           (by_name["em.cpp"]["score"], by_name["em.cpp"]["max_score"]) == (0, 9))
    expect("json: the build's time, null where nothing was built",
           (anna["build_seconds"] or 0) > 0 and giang_json["build_seconds"] is None)
    expect("json: no message for a built submission", anna["message"] is None)
    first = anna["cases"][0]
    expect("json: fields of a case",
           first["name"] == "Small" and first["kind"] == "exercise"
           and first["verdict"] == "passed" and first["message"] is None
           and first["input"] == "3\n" and first["expected"] == "Nhap so: Gap doi: 6"
           and first["actual"] == "Nhap so: Gap doi: 6" and first["seconds"] >= 0, first)
    expect("json: the suite's case", anna["cases"][-1]["kind"] == "suite")
    expect("json: the compiler's message", "oops" in (by_name["em.cpp"]["message"] or ""),
           by_name["em.cpp"])
    expect("json: no cases for a submission not built", by_name["em.cpp"]["cases"] == [])
    expect("json: why it could not start",
           "chmod +x" in (by_name["hoa.sh"]["message"] or ""), by_name["hoa.sh"])
    giang = by_name["giang.py"]["cases"][0]
    expect("json: a wrong output", giang["verdict"] == "wrong-output"
           and giang["actual"] == "Nhap so: Gap doi: 9", giang)
    khanh = by_name["khanh.py"]["cases"][0]
    expect("json: bytes that are not UTF-8 become U+FFFD, the rest is kept",
           khanh["actual"].startswith("Nhap so: \x00\ufffd\ufffd\ufffd \"q\" 'a' ]]> &amp; <x>")
           and "\x1b[31m\r\n" in khanh["actual"], khanh["actual"])

# Without --all, suite is null.
status, out, _ = check("--format", "json", cases, "anna.cpp")
expect("json: exit status 0 when every case passed", status == 0, status)
expect("json: suite is null without --all", json.loads(out)["submissions"][0]["suite"] is None)

# JUnit XML: a test suite per submission, a test case per case, failures and errors.
status, out, _ = check("--all", "--format", "junit", cases, *order)
try:
    tree = ElementTree.fromstring(out)
except ElementTree.ParseError as error:
    tree = None
    expect("junit: the report parses", False, error)
if tree is not None:
    expect("junit: testsuites", tree.tag == "testsuites")
    suites = tree.findall("testsuite")
    expect("junit: a testsuite per submission, in order", [s.get("name") for s in suites] == order,
           [s.get("name") for s in suites])
    by_name = {s.get("name"): s for s in suites}
    anna_cases = by_name["anna.cpp"].findall("testcase")
    expect("junit: the build, then a testcase per case", [c.get("name") for c in anna_cases]
           == ["build", "Small", "Zero", "TwoRefusedInARow", "AnswerAfterPrompt", "EndOfInput"])
    expect("junit: the build's time", float(anna_cases[0].get("time")) > 0)
    expect("junit: no build for a script", by_name["chi.py"].find("testcase").get("name")
           == "Small")
    expect("junit: a class per submission, EXERCISE.SUBMISSION",
           all(c.get("classname") == cases + "." + s.get("name")
               for s in suites for c in s.findall("testcase")))
    # Totals as JUnit's consumers read them: on every testsuite and on the root, the root's the
    # sum of its testsuites', each testsuite's its test cases'.
    totals = ["tests", "failures", "errors", "skipped"]
    for suite in suites:
        found = suite.findall("testcase")
        counted = {"tests": len(found), "failures": len(suite.findall("testcase/failure")),
                   "errors": len(suite.findall("testcase/error")),
                   "skipped": len(suite.findall("testcase/skipped"))}
        expect("junit: the totals of " + suite.get("name"),
               all(int(suite.get(t)) == counted[t] for t in totals)
               and abs(float(suite.get("time")) - sum(float(c.get("time")) for c in found))
               < 0.01, (dict(suite.attrib), counted))
    expect("junit: the root's totals", all(int(tree.get(t)) == sum(int(s.get(t)) for s in suites)
                                           for t in totals)
           and abs(float(tree.get("time")) - sum(float(s.get("time")) for s in suites)) < 0.01,
           tree.attrib)
    scores = {p.get("name"): p.get("value")
              for p in by_name["giang.py"].findall("properties/property")}
    expect("junit: the scores as properties", scores == {
        "score": "3", "max_score": "9", "exercise_score": "1", "exercise_max_score": "7",
        "suite_score": "2", "suite_max_score": "2"}, scores)
    expect("junit: a time on each case", all(float(c.get("time")) >= 0 for c in anna_cases))
    failure = by_name["giang.py"].find("testcase/failure")
    expect("junit: a failure with its message and report", failure is not None
           and failure.get("message").startswith("wrong output")
           and "first difference" in failure.text, ElementTree.tostring(by_name["giang.py"]))
    expect("junit: an error for a submission not built",
           by_name["em.cpp"].find("testcase/error") is not None)
    expect("junit: an error for a submission that could not start",
           by_name["hoa.sh"].find("testcase/error") is not None)
    expect("junit: counts", by_name["giang.py"].get("failures") == "3"
           and by_name["em.cpp"].get("errors") == "1")

# CSV: a header and a row per submission, quoted as RFC 4180 has it.
status, out, _ = check("--all", "--format", "csv", cases, *order)
rows = list(csv.reader(io.StringIO(out.decode("utf-8"), newline="")))
expect("csv: the header", rows[0] == ["submission", "status", "exercise_passed",
                                     "exercise_total", "suite_passed", "suite_total", "score",
                                     "max_score", "exercise_score", "exercise_max_score",
                                     "suite_score", "suite_max_score"], rows[0])
expect("csv: a row per submission, in order", [r[0] for r in rows[1:]] == order, rows)
expect("csv: the counts and scores",
       rows[1] == ["anna.cpp", "passed", "4", "4", "1", "1", "9", "9", "7", "7", "2", "2"]
       and rows[6] == ["giang.py", "failed", "1", "4", "1", "1", "3", "9", "1", "7", "2", "2"]
       and rows[5] == ["em.cpp", "not-built", "", "", "", "", "0", "9", "", "", "", ""], rows)
expect("csv: lines end with CR LF", out.count(b"\r\n") == len(order) + 1)
status, out, _ = check("--format", "csv", cases, "anna.cpp")
expect("csv: no suite counts without --all",
       out.decode().splitlines()[1] == "anna.cpp,passed,4,4,,,7,7,7,7,,", out)

# Text: a section per submission, in order, then the table.
status, out, _ = check("--all", cases, *order)
text = out.decode("utf-8", errors="replace")
headers = [line[3:] for line in text.splitlines() if line.startswith("== ")]
expect("text: a section per submission, in order", headers == order, headers)
table = text[text.rindex("\nsubmission "):].splitlines()[2:]
table = table[:table.index("")]  # the class's summary follows
expect("text: a table row per submission", [row.split("  ")[0] for row in table] == order, table)
expect("text: the table's score, counts and status",
       table[0].split() == ["anna.cpp", "9", "of", "9", "4", "of", "4", "1", "of", "1", "passed"],
       table[0])
expect("text: the score ends each submission's counts",
       "cases passed; score: 3 of 9 points\n" in text and "\nscore: 0 of 9 points\n" in text)
summary = text[text.index("\nclass: "):].splitlines()
expect("text: the class's summary after the table",
       summary[1] == "class: 7 of 9 submissions ran their cases"
       and ["TwoRefusedInARow", "5", "of", "7"] in [line.split() for line in summary], summary)
expect("text: a submission that does not compile shows the compiler's lines",
       "not built:\n" in text and "oops" in text)

# Gradescope's results.json and GitHub Classroom's reporter result, each for one submission:
# the fields their documentation lists, and only those (Gradescope's output_format besides).
GRADESCOPE = {"score", "execution_time", "output", "output_format", "visibility", "tests"}
GRADESCOPE_TEST = {"name", "score", "max_score", "status", "output", "visibility"}
GRADESCOPE_VISIBILITIES = {"hidden", "after_due_date", "after_published", "visible"}
CLASSROOM = {"version", "status", "max_score", "tests"}
CLASSROOM_TEST = {"name", "status", "message", "score"}
CLASSROOM_TEST_OPTIONAL = {"test_code", "filename", "line_no"}


def well_formed(what, result, fields, test_fields, optional=frozenset()):
    """Whether a grader's result has exactly the fields it documents, in each test too."""
    expect(what + ": its fields", set(result) == fields, sorted(result))
    for test in result.get("tests", []):
        expect(what + ": the fields of test " + str(test.get("name")),
               test_fields <= set(test) <= test_fields | optional, sorted(test))


def grader_result(*arguments):
    status, out, err = check("--all", *arguments)
    try:
        return status, json.loads(out.decode("utf-8"))
    except ValueError as error:
        expect("%s: the result parses" % (arguments,), False, (error, out, err))
        return status, {}


_, result = grader_result("--format", "gradescope", cases, "giang.py")
well_formed("gradescope", result, GRADESCOPE, GRADESCOPE_TEST)
expect("gradescope: the score", result.get("score") == 3, result)
expect("gradescope: a test per case, with its points", [
    (t["name"], t["score"], t["max_score"], t["status"]) for t in result.get("tests", [])] == [
    ("Small", 0, 1, "failed"), ("Zero", 1, 1, "passed"), ("TwoRefusedInARow", 0, 3, "failed"),
    ("AnswerAfterPrompt", 0, 2, "failed"), ("EndOfInput", 2, 2, "passed")], result)
expect("gradescope: each test's output is its case's report",
       "first difference at byte 18" in result["tests"][0]["output"], result["tests"][0])
expect("gradescope: the exercise's cases visible, the suite's after publishing",
       [t["visibility"] for t in result["tests"]] == ["visible"] * 4 + ["after_published"]
       and result["visibility"] in GRADESCOPE_VISIBILITIES, result)
for visibility in sorted(GRADESCOPE_VISIBILITIES):
    _, chosen = grader_result("--format", "gradescope", "--suite-visibility", visibility, cases,
                              "giang.py")
    expect("gradescope: the suite's cases " + visibility,
           [t["visibility"] for t in chosen["tests"]] == ["visible"] * 4 + [visibility], chosen)
for submission, why in [("em.cpp", "oops"), ("hoa.sh", "chmod +x")]:
    _, result = grader_result("--format", "gradescope", cases, submission)
    well_formed("gradescope of " + submission, result, GRADESCOPE, GRADESCOPE_TEST)
    expect("gradescope: %s scores 0, and says why" % submission,
           result["score"] == 0 and why in result["output"] and result["tests"] == [], result)

for submission, status, tests in [
        ("anna.cpp", "pass", [("Small", "pass", 1), ("Zero", "pass", 1),
                              ("TwoRefusedInARow", "pass", 3), ("AnswerAfterPrompt", "pass", 2),
                              ("EndOfInput", "pass", 2)]),
        ("giang.py", "fail", [("Small", "fail", 0), ("Zero", "pass", 1),
                              ("TwoRefusedInARow", "fail", 0), ("AnswerAfterPrompt", "fail", 0),
                              ("EndOfInput", "pass", 2)]),
        ("em.cpp", "error", [("build", "error", 0)]),
        ("hoa.sh", "error", [("start", "error", 0)])]:
    _, result = grader_result("--format", "classroom", cases, submission)
    well_formed("classroom of " + submission, result, CLASSROOM, CLASSROOM_TEST,
                CLASSROOM_TEST_OPTIONAL)
    expect("classroom: %s is %s, of 9 points" % (submission, status),
           (result.get("version"), result.get("status"), result.get("max_score"))
           == (1, status, 9), result)
    expect("classroom: the tests of " + submission,
           [(t["name"], t["status"], t["score"]) for t in result.get("tests", [])] == tests,
           result)
    expect("classroom: a message for each test of " + submission,
           all(isinstance(t["message"], str) and t["message"] for t in result.get("tests", [])))

# Several submissions in a format of one: a usage error, or with --output-dir a file each, named
# after its place and its name, whatever bytes the name holds.
for format in ["gradescope", "classroom"]:
    status, out, err = check("--format", format, cases, "anna.cpp", "chi.py")
    expect(format + ": several submissions without --output-dir are a usage error",
           status == 2 and b"--output-dir" in err and out == b"", (status, err))
reports = os.path.join(scratch, "reports")
os.makedirs(reports)
os.makedirs(os.path.join(reports, "2-em.cpp.json"))  # in the way of the second's report
given = ["anna.cpp", "em.cpp", 'lan, "the second".py', "../class/chi.py"]
status, out, err = check("--format", "gradescope", "--output-dir", reports, cases, *given)
expect("--output-dir: status 3 when a report could not be written, said in one line",
       status == 3 and out == b"" and err.decode().count("\n") == 1 and b"2-em.cpp.json" in err,
       (status, out, err))
written = sorted(os.listdir(reports))
expect("--output-dir: the others written, named after place and name, nothing else left",
       written == ["1-anna.cpp.json", "2-em.cpp.json", "3-lan___the_second_.py.json",
                   "4-.._class_chi.py.json"], written)
with open(os.path.join(reports, "4-.._class_chi.py.json"), encoding="utf-8") as file:
    expect("--output-dir: each file the submission's report", json.load(file)["score"] == 7)

# --output: the report is written whole to the file or not at all; what stood there stays until
# the new report is complete.
target = os.path.join(scratch, "report.txt")
status, out, _ = check("--format", "csv", "--output", target, cases, "anna.cpp", "chi.py")
_, on_standard_output, _ = check("--format", "csv", cases, "anna.cpp", "chi.py")
with open(target, "rb") as file:
    expect("--output: the report in the file, none on standard output",
           status == 0 and out == b"" and file.read() == on_standard_output, status)
with open(target, "w", encoding="utf-8") as file:
    file.write("the report before\n")
never_answers = os.path.join(group, "never.py")
write(never_answers, "import time\nwhile True:\n    time.sleep(0.01)\n")
check_run = subprocess.Popen([suitecheck, "--suite", root, "--output", target, "--idle-limit", "0",
                              cases, "never.py"], cwd=group, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
time.sleep(1.5)
os.killpg(check_run.pid, signal.SIGKILL)
check_run.wait()
with open(target, encoding="utf-8") as file:
    expect("--output: a check killed in the middle leaves the report before as it was",
           file.read() == "the report before\n")
for what, path in [("a folder that does not exist", os.path.join(scratch, "none", "r.json")),
                   ("a folder", scratch), ("a device", "/dev/null")]:
    began = time.monotonic()
    status, out, err = check("--format", "json", "--output", path, cases, "anna.cpp")
    expect("--output to %s: status 3 at once, in one line" % what,
           status == 3 and out == b"" and err.decode().count("\n") == 1
           and time.monotonic() - began < 5, (status, err))

# The jobs do not change the report.
_, one_job, _ = check("--jobs", "1", "--format", "csv", cases, *order)
_, two_jobs, _ = check("--jobs", "2", "--format", "csv", cases, *order)
expect("one job or two: the same report", one_job == two_jobs)

# Only the cases named.
status, out, _ = check("--case", "Zero", "--case", "EndOfInput", "--format", "json", cases,
                       "anna.cpp")
ran = [c["name"] for c in json.loads(out)["submissions"][0]["cases"]]
expect("--case runs only those cases", ran == ["Zero", "EndOfInput"], ran)

# A command after --, run as given.
status, out, _ = check("--format", "csv", cases, "--", "python3", "chi.py")
expect("a command after --", status == 0 and b"python3 chi.py,passed,4,4" in out, out)

# Usage errors: status 2, with the usage of ./run --check.
for what, arguments in [("an unknown exercise", ["nosuchexercise", "anna.cpp"]),
                        ("an unknown option", ["--nosuchoption", "1", cases, "anna.cpp"]),
                        ("an unknown format", ["--format", "yaml", cases, "anna.cpp"]),
                        ("a missing path", [cases, "nosuchfile.cpp"]),
                        ("an unknown case", ["--case", "NoSuchCase", cases, "anna.cpp"]),
                        ("no submission", [cases])]:
    status, out, err = check(*arguments)
    expect("usage error: " + what, status == 2 and b"usage: ./run --check" in err
           and out == b"", (status, err))

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
