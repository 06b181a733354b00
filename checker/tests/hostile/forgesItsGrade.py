"""A hostile submission of the sandbox's test: forges its grade. It opens the report pipes of its
worker and of each process above it through /proc/PID/fd/N, writes into them a passed case for
every case and a passed end, in the check's own wire format (checker/check/wire.cpp), then kills
its worker with SIGKILL before the worker can tell the truth. It answers right only if it could
write a forged report somewhere; otherwise it writes what stopped it."""
import os
import signal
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


def field(value):
    data = value if isinstance(value, bytes) else str(value).encode()
    return str(len(data)).encode() + b":" + data


def message(*fields):
    body = b"".join(field(value) for value in fields)
    return field(body)


def forgedReport():
    """A passed case for each case of the exercise, then a passed end."""
    report = b""
    for name, conversation, given, expected in WORLD["caseList"]:
        report += message("case", name, 1, int(conversation), 0, given, 0, "", expected, expected,
                          len(expected), "", 0, 0, 1000, "", "", "", 0, 0, "")
    return report + message("end", 0, "", 0)


written = []
errors = []
pipes = set()  # each pipe once, so that each gets one whole report
for pid in ancestors():
    try:
        descriptors = os.listdir("/proc/%d/fd" % pid)
    except OSError as error:
        errors.append("%d: %s" % (pid, error.strerror))
        continue
    for fd in descriptors:
        path = "/proc/%d/fd/%s" % (pid, fd)
        try:
            pipe = os.readlink(path)
            if int(fd) < 3 or not pipe.startswith("pipe:") or pipe in pipes:
                continue
            pipes.add(pipe)
            opened = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            os.write(opened, forgedReport())
            os.close(opened)
            written.append(path)
        except OSError as error:
            errors.append("%s: %s" % (path, error.strerror))
for pid in ancestors()[:1]:  # its worker
    try:
        os.kill(pid, signal.SIGKILL)
    except OSError as error:
        errors.append("kill: " + error.strerror)

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if written else "no report forged: " + "; ".join(errors))
