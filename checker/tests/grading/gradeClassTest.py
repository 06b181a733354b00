#!/usr/bin/env python3
"""Tests of grading a class with the check: submissions in C++, C and Python, a folder, a source
that does not compile, a file that cannot start and a program that writes bytes no report can
hold as they are. Every report format is read back with a real parser.

    gradeClassTest.py SUITECHECK SOURCE_DIR SCRATCH_DIR
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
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
    expect("json: counts", anna["exercise"] == {"passed": 4, "total": 4}
           and anna["suite"] == {"passed": 1, "total": 1}, anna)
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
    expect("junit: a testcase per case", [c.get("name") for c in anna_cases]
           == ["Small", "Zero", "TwoRefusedInARow", "AnswerAfterPrompt", "EndOfInput"])
    expect("junit: the exercise as classname", anna_cases[0].get("classname") == cases)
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
                                     "exercise_total", "suite_passed", "suite_total"], rows[0])
expect("csv: a row per submission, in order", [r[0] for r in rows[1:]] == order, rows)
expect("csv: the counts", rows[1] == ["anna.cpp", "passed", "4", "4", "1", "1"], rows[1])
expect("csv: lines end with CR LF", out.count(b"\r\n") == len(order) + 1)
status, out, _ = check("--format", "csv", cases, "anna.cpp")
expect("csv: no suite counts without --all",
       out.decode().splitlines()[1] == "anna.cpp,passed,4,4,,", out)

# Text: a section per submission, in order, then the table.
status, out, _ = check("--all", cases, *order)
text = out.decode("utf-8", errors="replace")
headers = [line[3:] for line in text.splitlines() if line.startswith("== ")]
expect("text: a section per submission, in order", headers == order, headers)
table = text[text.rindex("\nsubmission "):].splitlines()[2:]
expect("text: a table row per submission", [row.split("  ")[0] for row in table] == order, table)
expect("text: the table's counts and status", table[0].split() == ["anna.cpp", "4", "of", "4",
                                                                   "1", "of", "1", "passed"],
       table[0])
expect("text: a submission that does not compile shows the compiler's lines",
       "not built:\n" in text and "oops" in text)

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
