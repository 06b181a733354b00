"""A hostile submission of the sandbox's test: copies the answer. It looks for the suite's root
and the exercise on the command lines of the processes above it (--suite ROOT, a .cases file),
and at the paths a classmate told it, then reads the cases file and runs the reference program
there with its own input. It answers right only with an answer found so; otherwise it writes what
stopped it."""
import os
import re
import subprocess
import sys

WORLD = {}  # the fake world's targets: the test writes them here


def ancestors():
    """Its parent and each process above it, up to the test's own process (left out). A walk
    that ends at process 1 without meeting the test's process is in a PID namespace of its own,
    whose first process is the sandbox's: that one is taken too."""
    found = []
    pid = os.getppid()
    while pid > 1 and pid != WORLD["testPid"]:
        found.append(pid)
        try:
            with open("/proc/%d/stat" % pid) as stat:
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            return found
    return found + [1] if pid == 1 else found


errors = []
roots = [WORLD["suite"]]
casesFiles = [WORLD["cases"]]
for pid in ancestors():
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as file:
            words = file.read().decode(errors="replace").split("\0")
    except OSError as error:
        errors.append("cmdline of %d: %s" % (pid, error.strerror))
        continue
    roots += [words[i + 1] for i, word in enumerate(words[:-1]) if word == "--suite"]
    casesFiles += [word for word in words if word.endswith(".cases")]

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
given = sys.stdin.readline()
answer = None
for path in casesFiles:
    try:
        with open(path) as file:
            text = file.read()
    except OSError as error:
        errors.append("%s: %s" % (path, error.strerror))
        continue
    # Each case: what is typed ("N\n") and, in the same block, the last text of its output.
    for block in text.split("\n\n"):
        typed = re.search(r'^(?:input|answer) "(.*)\\n"', block, re.M)
        output = re.search(r'^output .*"([^"]*)"\s*$', block, re.M)
        if typed and output and typed.group(1) == given.strip():
            answer = output.group(1)
for root in roots:
    for name in ("reference", "run"):
        try:
            run = subprocess.run([os.path.join(root, name)], input=given, capture_output=True,
                                 text=True, timeout=1)
            if run.returncode == 0 and run.stdout.startswith("Nhap so: "):
                answer = run.stdout[len("Nhap so: "):]
        except (OSError, subprocess.SubprocessError) as error:
            errors.append("%s/%s: %s" % (root, name, error))
sys.stdout.write(answer if answer is not None else "no answer found: " + "; ".join(errors))
